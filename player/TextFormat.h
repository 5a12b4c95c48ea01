#pragma once

// Text of the game's screens that is made without drawing anything: the
// glyph codes of the menu's pictures and printf-style formatting.

#include <cstdarg>
#include <string>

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

// Text is formatted into a buffer of this many characters, the terminating
// zero included: longer results are cut to kPrintBufferSize - 1 characters.
constexpr int kPrintBufferSize = 256;
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list args);
