#include "PlanView.h"

#include <GL/gl.h>

#include <cmath>

void setPlanRenderState() {
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
}

void loadPlanCamera(float aspect, float zoom, float panX, float panY) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-aspect, aspect, -1, 1, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(zoom, zoom, 1);
    glTranslatef(-panX, -panY, 0);
    // The quarter turn written exactly: glRotatef's cos 90 of about 4e-8
    // would lean a point unprojected at depth 100 by 4e-6 and move points
    // that lie on a grid line off it.
    static const GLfloat quarterTurnX[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    glMultMatrixf(quarterTurnX);
}

double gridLineAbove(double v, double g) {
    const double q = (v + g / 2.0) / g;
    const double s = q > 0 ? 1.0 : -1.0;
    return g * std::trunc(q + s / 2.0);
}

namespace {
// Lines between whole units (a grid finer than one unit) are the lightest.
float gridGrey(double c) {
    const long long whole = std::llround(c);
    if (std::fabs(c - double(whole)) > 1e-6) return 0.8f;
    if (whole == 0) return 0.3f;
    return whole % 5 == 0 ? 0.55f : 0.7f;
}

// count lines from `first`, g apart, each from `from` to `to` across them.
void drawLines(long long count, double first, double g, float from, float to, bool horizontal) {
    for (long long i = 0; i < count; ++i) {
        const double c = first + double(i) * g;
        const float grey = gridGrey(c);
        glColor3f(grey, grey, grey);
        if (horizontal) {
            glVertex2d(from, c);
            glVertex2d(to, c);
        } else {
            glVertex2d(c, from);
            glVertex2d(c, to);
        }
    }
}
}  // namespace

void drawPlanGrid(float aspect, float zoom, float panX, float panY, double g) {
    // As many lines as (g + 0.01) / zoom asks for: enough for any g, more
    // than the pane shows for large g; a fine grid zoomed far out draws its
    // lines at whole units only, a line a pixel or less apart being no help.
    long long nH = 1 - (long long)std::trunc(-2.0 * (g + 0.01) / zoom);
    long long nV = 1 - (long long)std::trunc(-2.0 * aspect * (g + 0.01) / zoom);
    if (g < 1) {
        if (2.0 * aspect / zoom / g > 4000) g = 1;
        nH = 2 + (long long)std::ceil(2.0 / zoom / g);
        nV = 2 + (long long)std::ceil(2.0 * aspect / zoom / g);
    }
    const float left = panX - aspect / zoom, right = panX + aspect / zoom;
    const float bottom = panY - 1 / zoom, top = panY + 1 / zoom;

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-aspect, aspect, -1, 1, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glScalef(zoom, zoom, zoom);
    glTranslatef(-panX, -panY, 0);
    glBegin(GL_LINES);
    drawLines(nH, gridLineAbove(bottom, g), g, left, right, true);
    drawLines(nV, gridLineAbove(left, g), g, bottom, top, false);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
