/*
 * Draws a playtest's results as flat shapes at one height over the plan. With the depth test off,
 * the drawing order decides what covers what: paths first, then heat cells, then food marks. The
 * GL state changed for this is saved first and restored at the end.
 */
#include "PlaytestOverlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
// Above the field and its marks.
constexpr float kOverlayHeight = 95;
}  // namespace

PlaytestOverlay::Colour PlaytestOverlay::heatColour(float h) const {
    // Written as !(x > 0) so that NaN counts as no heat too, and the division below has no zero
    // peak.
    if (!(heat.peak > 0) || !(h > 0)) return {0, 0, 0, 0};
    // Heat at half the peak gives t 0.5, and so the colour (1, 0.425, 0.05, 0.5).
    const float t = std::min(1.0f, h / heat.peak);
    // Yellow to red, more opaque the hotter.
    return {1.0f, 0.85f * (1 - t), 0.1f * (1 - t), 0.25f + 0.5f * t};
}

void drawPlaytestOverlay(const PlaytestOverlay& overlay, float pixel) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT |
                 GL_COLOR_BUFFER_BIT | GL_POINT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float y = kOverlayHeight;

    // The way the snakes went: thin blue lines.
    glLineWidth(1.0f);
    glColor4f(0.1f, 0.3f, 0.9f, 0.35f);
    for (const std::vector<PlaytestPoint>& piece : overlay.report.paths) {
        glBegin(GL_LINE_STRIP);
        for (const PlaytestPoint& p : piece) glVertex3f(p.x, y, p.z);
        glEnd();
    }

    // Where snakes died: the heat map's cells.
    const PlaytestHeatMap& heat = overlay.heat;
    glBegin(GL_QUADS);
    for (int k = 0; k < heat.rows; ++k)
        for (int i = 0; i < heat.columns; ++i) {
            // Rows lie one after another: with 10 columns, row 2 and column 3 is entry 23.
            const float h = heat.heat[static_cast<size_t>(k) * heat.columns + i];
            if (!(h > 0)) continue;
            const PlaytestOverlay::Colour c = overlay.heatColour(h);
            glColor4f(c.r, c.g, c.b, c.a);
            const float x0 = heat.left + i * heat.cell, z0 = heat.top + k * heat.cell;
            glVertex3f(x0, y, z0);
            glVertex3f(x0, y, z0 + heat.cell);
            glVertex3f(x0 + heat.cell, y, z0 + heat.cell);
            glVertex3f(x0 + heat.cell, y, z0);
        }
    glEnd();

    // Where food appeared: small green diamonds.
    const float r = 3 * pixel;
    glColor4f(0.0f, 0.6f, 0.1f, 0.8f);
    glBegin(GL_QUADS);
    // The reach r comes from pixel, so a mark extends 3 screen pixels from its centre at whatever
    // zoom.
    for (const PlaytestPoint& p : overlay.report.foodPlaces) {
        glVertex3f(p.x - r, y, p.z);
        glVertex3f(p.x, y, p.z + r);
        glVertex3f(p.x + r, y, p.z);
        glVertex3f(p.x, y, p.z - r);
    }
    glEnd();
    glPopAttrib();
}
