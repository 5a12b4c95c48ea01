#include "BitmapFont.h"

#include <cstdio>

#include "Platform.h"

#ifndef GL_TEXTURE_CUBE_MAP
#define GL_TEXTURE_CUBE_MAP 0x8513
#endif

BitmapFont::~BitmapFont() {
    if (texture != 0 && glIsTexture(texture)) glDeleteTextures(1, &texture);
}

void setGlyphPicture(GLuint texture, BitmapFont& font, int size) {
    font.texture = texture;
    font.glyphSize = size;
    glBindTexture(GL_TEXTURE_2D, texture);
}

std::string formatTextV(const char* format, va_list args) {
    char buffer[kPrintBufferSize];
    // vsnprintf never writes past the buffer: longer text is cut.
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) return std::string();
    return std::string(buffer);
}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

namespace {

int screenWidth(const BitmapFont& font) {
    return font.screen ? font.screen->windowWidth() : 0;
}
int screenHeight(const BitmapFont& font) {
    return font.screen ? font.screen->windowHeight() : 0;
}

void pushTextAttributes() {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_CUBE_MAP);
}

// Every glyph of `text` as one run of quads from the pen at the origin: one
// draw for the whole line, where a call per glyph would cost a draw each.
void drawGlyphs(int size, const std::string& text) {
    const float cell = 1.0f / 16.0f;
    int x = 0;
    glBegin(GL_QUADS);
    for (unsigned char c : text) {
        const float u = float(c % 16) * cell;
        const float v = float(c / 16) * cell;
        glTexCoord2f(u, 1 - v - cell);
        glVertex2i(x, 0);
        glTexCoord2f(u + cell, 1 - v - cell);
        glVertex2i(x + size, 0);
        glTexCoord2f(u + cell, 1 - v);
        glVertex2i(x + size, size);
        glTexCoord2f(u, 1 - v);
        glVertex2i(x, size);
        x += size;
    }
    glEnd();
}

}  // namespace

void glPrint(const BitmapFont& font, int x, int y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    drawText(font, font.glyphSize, x, y, text);
}

void drawText(const BitmapFont& font, int size, int x, int y, const std::string& text) {
    pushTextAttributes();
    // The glyphs are tinted by the current colour, whatever environment the
    // last drawing left. Only the environment and the binding change, and
    // they are put back by hand: saving the whole texture state on the
    // attribute stack costs more than the text.
    GLint oldEnvironment = GL_MODULATE, oldTexture = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &oldEnvironment);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glDisable(GL_DEPTH_TEST);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    if (glGetError() == GL_STACK_OVERFLOW) printf("Error in glPrint: Projection stack overflow!\n");
    glLoadIdentity();
    glOrtho(0, screenWidth(font), 0, screenHeight(font), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(x, y, 0);

    drawGlyphs(size, text);

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, GLuint(oldTexture));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, oldEnvironment);
    glPopAttrib();
}

void glRasterPrint(const BitmapFont& font, int x, int y, const char* format, ...) {
    pushTextAttributes();
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The two-dimensional orthographic projection (near -1, far 1).
    glOrtho(0, screenWidth(font) - 1, 0, screenHeight(font) - 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glRasterPos2i(x, y);
    int lineY = y;
    for (unsigned char c : text) {
        if (c == '\n') {
            lineY -= 14;
            glRasterPos2i(x, lineY);
        } else if (font.rasterCharacter) {
            font.rasterCharacter(c);
        }
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glPopAttrib();
}
