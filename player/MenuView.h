#pragma once

#include <GL/gl.h>

class BitmapFont;
class Menu;
struct NameEntryBox;

// Draws one menu frame of `menu` in a window of width x height pixels: the
// splash picture (0: none) in the top-left corner, then the title and the
// items, or the name entry box. Drawing changes nothing in the menu but the
// box's place on the screen.
void drawMenu(Menu& menu, const BitmapFont& font, int width, int height, GLuint splashTexture);

// The name entry box at its place, the cursor after the typed characters.
void drawNameEntryBox(const BitmapFont& font, const NameEntryBox& entry, bool cursorVisible);
