#pragma once

#include <GL/gl.h>

class BitmapFont;
class Menu;
struct NameEntryBox;

// Draws one menu frame of `menu` in a window of width x height pixels as
// MenuLayout lays it out: the splash picture (0: none) as the banner, the
// title, the items with the selected one on its bar, or the name entry box.
// Drawing changes nothing in the menu: Menu::followLayout, called first,
// keeps the first row shown of a long list.
void drawMenu(const Menu& menu, const BitmapFont& font, int width, int height,
              GLuint splashTexture);

// The name entry box at its place, the cursor after the typed characters,
// in glyphs of `glyph` pixels.
void drawNameEntryBox(const BitmapFont& font, const NameEntryBox& entry, bool cursorVisible,
                      int glyph = 16);
