#pragma once

#include <GL/gl.h>

#include <string>

#include "TextFormat.h"

class Platform;

// The player's text font: one texture divided into 16 x 16 glyph cells
// (character code c in column c % 16, row c / 16 from the top), each glyph
// drawn as a square of glyphSize pixels that moves the pen one glyph to the
// right. It owns the texture.
class BitmapFont {
public:
    BitmapFont() = default;
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    GLuint texture = 0;  // the glyph picture (0: untextured quads)
    int glyphSize = 16;  // pixels on the screen, and the pen's advance

    // The window text is laid out in (its size is read at every print).
    const Platform* screen = nullptr;
    // Draws one character of the window system's 9 x 15 raster font at the
    // current raster position and advances it; none: raster text is skipped.
    void (*rasterCharacter)(int code) = nullptr;
};

// Takes `texture` into the font, whose glyphs are then drawn as quads of
// size x size pixels, each followed by a move of size pixels to the right.
void setGlyphPicture(GLuint texture, BitmapFont& font, int size);

// printf-style text with the glyph font; (x, y) is the bottom-left corner of
// the first glyph in window pixels, origin at the bottom-left of the window.
// Drawn in the current colour, modulated and blended by the glyphs' alpha.
// Codes 128 to 255 draw their glyphs too (Latin-1 letters of a player name).
void glPrint(const BitmapFont& font, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// `text` as it is (cut to kPrintBufferSize - 1 characters by the caller),
// in glyphs of size x size pixels; otherwise as glPrint.
void drawText(const BitmapFont& font, int size, int x, int y, const std::string& text);

// printf-style text with the raster font; (x, y) is the baseline of the first
// line, origin bottom-left; every line feed starts a line 14 pixels lower.
void glRasterPrint(const BitmapFont& font, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
