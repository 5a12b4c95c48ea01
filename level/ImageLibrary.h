#pragma once

// Starts DevIL once per program with the row order OpenGL textures use
// (first row at the bottom, t = 0). Safe to call more than once.
void initImageLibrary();
