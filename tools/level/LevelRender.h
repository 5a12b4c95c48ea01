#pragma once

#include <string>

struct RenderOptions {
    std::string levelPath;
    std::string outputPath;
    bool plan = false;  // the editor's plan view instead of the game's 3D view
    int width = 800;    // the game's first window size
    int height = 600;
    float time = 0;  // seconds, for animated nodes and the items' turning signs
    // Where image files named in the level start (the game's bin/); empty:
    // the working directory.
    std::string fileFolder;
};

// Draws the level offscreen and writes the picture (format from the output
// file's extension, PNG recommended). Image files named in the level are
// opened from options.fileFolder, as the programs open them.
// Returns the exit code; messages go to standard error.
int renderLevel(const RenderOptions& options);
