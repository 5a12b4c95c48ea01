#pragma once

#include <GL/gl.h>

#include <cstdarg>
#include <string>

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

// Glyph codes of the menu's pictures.
enum GlyphCode : unsigned char {
    GLYPH_CURSOR = 10,
    GLYPH_MARKER = 14,
    GLYPH_BOX_TOP_LEFT = 18,
    GLYPH_BOX_TOP = 19,
    GLYPH_BOX_TOP_RIGHT = 20,
    GLYPH_BOX_LEFT = 21,
    GLYPH_BOX_RIGHT = 23,
    GLYPH_BOX_BOTTOM_LEFT = 24,
    GLYPH_BOX_BOTTOM = 25,
    GLYPH_BOX_BOTTOM_RIGHT = 26,
};

// Takes `texture` into the font, whose glyphs are then drawn as quads of
// size x size pixels, each followed by a move of size pixels to the right.
void setGlyphPicture(GLuint texture, BitmapFont& font, int size);

// Text is formatted into a buffer of this many characters, the terminating
// zero included: longer results are cut to kPrintBufferSize - 1 characters.
constexpr int kPrintBufferSize = 256;
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list args);

// printf-style text with the glyph font; (x, y) is the bottom-left corner of
// the first glyph in window pixels, origin at the bottom-left of the window.
// Drawn in the current colour, modulated and blended by the glyphs' alpha.
// Codes 128 to 255 draw their glyphs too (Latin-1 letters of a player name).
void glPrint(const BitmapFont& font, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// printf-style text with the raster font; (x, y) is the baseline of the first
// line, origin bottom-left; every line feed starts a line 14 pixels lower.
void glRasterPrint(const BitmapFont& font, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
