#include "MenuView.h"

#include <string>

#include "BitmapFont.h"
#include "Menu.h"

#ifndef GL_TEXTURE_CUBE_MAP
#define GL_TEXTURE_CUBE_MAP 0x8513
#endif

namespace {
// Builds a glyph string from picture codes.
std::string glyphs(unsigned char code, int count = 1) { return std::string(size_t(count), char(code)); }
}  // namespace

void drawMenu(Menu& menu, const BitmapFont& font, int w, int h, GLuint splashTexture) {
    for (int plane = 0; plane < 4; ++plane) glDisable(GLenum(GL_CLIP_PLANE0 + plane));

    glPushAttrib(GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LIST_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, splashTexture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, h - 200);
    glTexCoord2f(1, 0);
    glVertex2i(400, h - 200);
    glTexCoord2f(1, 1);
    glVertex2i(400, h);
    glTexCoord2f(0, 1);
    glVertex2i(0, h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (menu.nameEntry) {
        glColor3f(0.7f, 0, 0);
        glPrint(font, w / 2 - 60, h / 2 - 30, "Choose Player Name:");
        menu.box.x = w / 2 - 60;
        menu.box.y = h / 2 - 60;
        drawNameEntryBox(font, menu.box, menu.blinkOn);
    } else {
        const int lift = menu.listLift(h);
        glColor3f(1, 1, 1);
        glPrint(font, w / 2 - 60, h / 2 - 30 + lift, "%s", menu.title.c_str());
        for (size_t i = 0; i < menu.items.size(); ++i) {
            if (int(i) == menu.selected && !menu.blinkOn)
                glColor3f(1, 0, 0);
            else
                glColor3f(0.7f, 0, 0);
            glPrint(font, w / 2 - 60, h / 2 - 60 + lift - int(i) * (menu.lineHeight + 5), "%c %s",
                    char(GLYPH_MARKER), menu.items[i].text.c_str());
        }
        if (!menu.footer.empty()) {
            // What a page has to say (where the settings are kept, why a key
            // was refused), along the bottom of the screen.
            glColor3f(0.8f, 0.8f, 0.8f);
            glPrint(font, 16, 24, "%s", menu.footer.c_str());
        }
    }
    glPopAttrib();
}

void drawNameEntryBox(const BitmapFont& font, const NameEntryBox& entry, bool cursorVisible) {
    const int n = entry.maximumLength;
    const std::string top = glyphs(GLYPH_BOX_TOP_LEFT) + glyphs(GLYPH_BOX_TOP, n) + glyphs(GLYPH_BOX_TOP_RIGHT);
    const std::string middle =
        glyphs(GLYPH_BOX_LEFT) + std::string(entry.text, size_t(n)) + glyphs(GLYPH_BOX_RIGHT);
    const std::string bottom =
        glyphs(GLYPH_BOX_BOTTOM_LEFT) + glyphs(GLYPH_BOX_BOTTOM, n) + glyphs(GLYPH_BOX_BOTTOM_RIGHT);
    glPrint(font, entry.x, entry.y, "%s", top.c_str());
    glPrint(font, entry.x, entry.y - 16, "%s", middle.c_str());
    if (cursorVisible) glPrint(font, entry.x + (entry.length + 1) * 16, entry.y - 16, "%c", char(GLYPH_CURSOR));
    glPrint(font, entry.x, entry.y - 32, "%s", bottom.c_str());
}
