#pragma once

#include <string>
#include <vector>

class BitmapFont;
class Game;

// One line of the heads-up display, in window pixels from the bottom-left.
struct HudText {
    int x = 0;
    int y = 0;
    std::string text;
    bool raster = false;  // GLUT's raster font instead of the glyph font
    bool yellow = false;  // else the current colour (white)
};

constexpr const char* kTitleLine = "Coilquest v0.9 Beta";

// What the heads-up display shows for `game` in a window of w x h pixels:
// the paused game's message alone, or the score line, the no-growth line
// while it lasts, the lives and the title line.
std::vector<HudText> hudLayout(const Game& game, int w, int h);

// Draws the heads-up display of one game frame (the window size is the font's).
void drawHud(const Game& game, const BitmapFont& font);
