/*
 * Paints one menu page with fixed-function GL from the positions layoutMenu works out. drawMenu
 * goes from back to front: banner, selection bar and swatches under a pixel projection of its own,
 * then the text lines and, on a name entry page, the box, with the caller's projection back in
 * place. GL state is saved in two nested steps, and each has to be popped in the reverse order.
 */
#include "MenuView.h"

#include <string>

#include "BitmapFont.h"
#include "Menu.h"
#include "MenuLayout.h"

#ifndef GL_TEXTURE_CUBE_MAP
#define GL_TEXTURE_CUBE_MAP 0x8513
#endif

namespace {
// Builds a glyph string from picture codes.
std::string glyphs(unsigned char code, int count = 1) {
    return std::string(size_t(count), char(code));
}
}  // namespace

namespace {

// Fills with the current colour, so setColour comes first. The corners are window pixels only
// while drawMenu's glOrtho is in force.
void fillRect(const ScreenRect& r) {
    glBegin(GL_QUADS);
    glVertex2i(r.x, r.y);
    glVertex2i(r.x + r.width, r.y);
    glVertex2i(r.x + r.width, r.y + r.height);
    glVertex2i(r.x, r.y + r.height);
    glEnd();
}

void setColour(const Rgb& c) {
    glColor3f(c.r, c.g, c.b);
}

}  // namespace

void drawMenu(const Menu& menu, const BitmapFont& font, int w, int h, GLuint splashTexture) {
    // A clip plane still enabled from other drawing would cut pieces out of the page.
    for (int plane = 0; plane < 4; ++plane) glDisable(GLenum(GL_CLIP_PLANE0 + plane));

    const MenuScreen screen = layoutMenu(menu, w, h);

    // The outer save holds the caller's colour until the text is done; the inner one below is
    // popped before the text starts.
    glPushAttrib(GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with the origin at the bottom left, as in ScreenRect, so layout
    // numbers go to glVertex2i unchanged.
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LIST_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_DEPTH_TEST);
    if (screen.banner.width > 0 && splashTexture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, splashTexture);
        glColor3f(1, 1, 1);
        const ScreenRect& b = screen.banner;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(b.x, b.y);
        glTexCoord2f(1, 0);
        glVertex2i(b.x + b.width, b.y);
        glTexCoord2f(1, 1);
        glVertex2i(b.x + b.width, b.y + b.height);
        glTexCoord2f(0, 1);
        glVertex2i(b.x, b.y + b.height);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    // The selected item's steady bar, and the colours of the help page.
    glDisable(GL_TEXTURE_2D);
    // With the depth test off, later drawing covers earlier: the swatches have to follow the bar,
    // or it would hide the selected item's colour.
    if (screen.selectionBar.width > 0) {
        setColour(palette::kSelectionBar);
        fillRect(screen.selectionBar);
    }
    for (const ColourSwatch& swatch : screen.swatches) {
        setColour(swatch.colour);
        fillRect(swatch.rect);
    }
    glPopAttrib();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (const TextLine& line : screen.lines) {
        setColour(line.colour);
        drawText(font, screen.glyph, line.x, line.y, line.text);
    }
    if (menu.nameEntry()) {
        // A copy, because the menu is const here; only the copy's position is replaced.
        NameEntryBox box = menu.box();  // at the place the layout gives it
        box.x = screen.boxX;
        box.y = screen.boxY;
        setColour(palette::kItem);
        drawNameEntryBox(font, box, menu.blinkOn(), screen.glyph);
    }
    glPopAttrib();
}

void drawNameEntryBox(const BitmapFont& font, const NameEntryBox& entry, bool cursorVisible,
                      int glyph) {
    const int n = entry.maximumLength;
    const std::string top =
        glyphs(GLYPH_BOX_TOP_LEFT) + glyphs(GLYPH_BOX_TOP, n) + glyphs(GLYPH_BOX_TOP_RIGHT);
    const std::string middle =
        glyphs(GLYPH_BOX_LEFT) + std::string(entry.text, size_t(n)) + glyphs(GLYPH_BOX_RIGHT);
    const std::string bottom = glyphs(GLYPH_BOX_BOTTOM_LEFT) + glyphs(GLYPH_BOX_BOTTOM, n) +
                               glyphs(GLYPH_BOX_BOTTOM_RIGHT);
    // GL's y grows upwards, so each lower row subtracts one glyph: with 16-pixel glyphs and
    // entry.y 300 the rows stand at 300, 284 and 268.
    drawText(font, glyph, entry.x, entry.y, top);
    drawText(font, glyph, entry.x, entry.y - glyph, middle);
    // The left edge takes column 0, so after 3 typed characters the cursor stands in column 4, 64
    // pixels to the right at glyph size 16.
    if (cursorVisible)
        drawText(font, glyph, entry.x + (entry.length + 1) * glyph, entry.y - glyph,
                 glyphs(GLYPH_CURSOR));
    drawText(font, glyph, entry.x, entry.y - 2 * glyph, bottom);
}
