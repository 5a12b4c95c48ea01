#pragma once

#include <string>
#include <vector>

#include "PadButton.h"

class BitmapFont;
class Game;

// One line of the heads-up display, in window pixels from the bottom-left.
struct HudText {
    int x = 0;
    int y = 0;
    std::string text;
    bool raster = false;  // GLUT's raster font instead of the glyph font
    bool yellow = false;  // else white
    int glyph = 16;       // the glyph font's size in pixels
};

constexpr const char* kTitleLine = "Coilquest v" COILQUEST_VERSION;
// The raster font's cell, for the plate behind the title line.
constexpr int kRasterGlyphWidth = 9;
constexpr int kRasterGlyphHeight = 15;

// What the heads-up display shows for `game` in a window of w x h pixels,
// its glyphs sized for the window (MenuLayout's glyphSizeFor): the score
// line (broken at its " - " where it would reach the lives), the lives at
// the bottom right, the no-growth line while it lasts, the title line, and
// over them, centred, the paused game's message (wrapped to the window, its
// SPACE naming the key bound to start and pause) or, once the last life is
// lost, GAME OVER with the final score and the key that goes on. A paused
// game names the key that goes on. With `device` the gamepad the prompts
// name its A button instead of a key.
std::vector<HudText> hudLayout(const Game& game, int w, int h,
                               InputDevice device = InputDevice::Keyboard);

// Where a line's dark plate goes: a little wider and taller than its text.
struct HudPlate {
    int x, y, width, height;
};
HudPlate hudPlate(const HudText& line);

// Draws the heads-up display of one game frame (the window size is the font's).
void drawHud(const Game& game, const BitmapFont& font, InputDevice device = InputDevice::Keyboard);
// Lines of text on their dark plates over whatever is drawn (a window of
// w x h pixels), as the heads-up display draws its own.
void drawHudLines(const std::vector<HudText>& lines, const BitmapFont& font, int w, int h);
