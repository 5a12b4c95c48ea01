// The plan view's drawing: the level, the grid, decorations and lights,
// the rubber band and the resize handles; points of the pane on the floor.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "PlanGrid.h"
#include "PlanView.h"
#include "PlanViewShared.h"
#include "PlaytestOverlay.h"
#include "ScenePick.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"

using namespace planview;

// --- Drawing -----------------------------------------------------------------

void CEditGLView::SetupRenderState() {
    setPlanRenderState();
}

void CEditGLView::applyCamera() {
    loadPlanCamera(aspect_, zoom_, panX_, panY_);
}

void CEditGLView::draw() {
    makeCurrent();
    if (width_ <= 0 || height_ <= 0) return;
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupRenderState();
    beginFrame();
    if (showGrid_) DrawGrid();
    if (doc_.level && doc_.level->levelGroup) {
        doc_.level->levelGroup->render(PLAN_VIEW_TIME);
        drawDecorations();
        drawSelectionAbove();
        if (drag_) drag_->draw();
        drawHandles();
        if (playtestOverlay) drawPlaytestOverlay(*playtestOverlay, pixelSize());
    }
    glFlush();
    host_.swapBuffers(pane_);
}

void CEditGLView::DrawGrid() {
    drawPlanGrid(aspect_, zoom_, panX_, panY_, gridSize_);
}

// The start marker, when selected, once more over everything else (the
// field draws its selected walls and items over the rest itself).
void CEditGLView::drawSelectionAbove() {
    SnakeStartMarker* marker = doc_.snakeStart;
    if (!marker || !marker->isSelected) return;
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    marker->render(PLAN_VIEW_TIME);
    glPopAttrib();
}

float CEditGLView::pixelSize() const {
    return height_ > 0 ? 2.0f / (float(height_) * zoom_) : 0.05f;
}

namespace {
void circle(float cx, float cz, float r, float y, GLenum mode, int from = 0, int to = 360) {
    glBegin(mode);
    if (mode == GL_TRIANGLE_FAN) glVertex3f(cx, y, cz);
    for (int a = from; a <= to; a += 15) {
        const double t = a * 3.14159265358979323846 / 180.0;
        glVertex3d(cx + r * std::cos(t), y, cz - r * std::sin(t));
    }
    glEnd();
}

void lineLoop(const std::vector<plangeometry::Point>& points, float y) {
    glBegin(GL_LINE_LOOP);
    for (const plangeometry::Point& p : points) glVertex3d(p.x, y, p.z);
    glEnd();
}

// A decoration's shapes tilted off the upright as they lie, their outline
// on the floor dashed (the top face alone, which the group draws, is not
// what is seen from above); the ring each precession's axis sweeps, dotted.
void drawTiltedShapesAndRings(const DecorationHandle& d) {
    const float y = 90;
    const plangeometry::DecorationShapes placed = plangeometry::decorationShapes(d.group(), 0);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x3333);
    for (const plangeometry::PlacedShape& s : placed.shapes) {
        if (plangeometry::keepsUpright(s.toLevel)) continue;
        if (s.wall->isSelected)
            glColor3f(1, 0, 0);
        else
            glColor3f(0.5f, 0.4f, 0.2f);  // as walls draw in the plan
        lineLoop(plangeometry::shapeOutline(*s.wall, s.toLevel), y);
    }
    if (d.isSelected)
        glColor3f(1, 0, 0);
    else
        glColor3f(0.1f, 0.45f, 0.1f);
    glLineStipple(1, 0x0F0F);
    for (const plangeometry::PrecessionRing& ring : placed.rings)
        lineLoop(plangeometry::ringPoints(ring), y);
    glDisable(GL_LINE_STIPPLE);
}
}  // namespace

// Decorations: their shapes dashed where the file puts them (an animation
// at its start), a diamond at their place, and a mark for their animation -
// an arrow round it for a rotation, two rings for a precession - and the
// path of an animation: the circle a shape goes round a turn about the
// upright, the ring a precession's axis sweeps. Lights: a
// disc in their colour with eight rays. What is selected is red.
void CEditGLView::drawDecorations() {
    const float px = pixelSize();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x3333);
    for (DecorationHandle* d : doc_.decorations()) renderDecorationInPlan(d->group());
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const float y = 90;
    for (DecorationHandle* d : doc_.decorations()) {
        const float r = kMarkRadius * px;
        if (d->isSelected)
            glColor3f(1, 0, 0);
        else
            glColor3f(0.1f, 0.45f, 0.1f);
        glBegin(GL_QUADS);
        glVertex3f(d->x - r, y, d->z);
        glVertex3f(d->x, y, d->z - r);
        glVertex3f(d->x + r, y, d->z);
        glVertex3f(d->x, y, d->z + r);
        glEnd();
        glLineWidth(2);
        if (d->spin()) {
            const float a = 1.7f * r;
            circle(d->x, d->z, a, y, GL_LINE_STRIP, 30, 300);
            const double t = 300 * 3.14159265358979323846 / 180.0;
            const float ex = d->x + a * float(std::cos(t)), ez = d->z - a * float(std::sin(t));
            glBegin(GL_TRIANGLES);
            glVertex3f(ex - 0.5f * r, y, ez - 0.4f * r);
            glVertex3f(ex + 0.5f * r, y, ez - 0.2f * r);
            glVertex3f(ex + 0.1f * r, y, ez + 0.6f * r);
            glEnd();
        }
        if (d->precession()) {
            circle(d->x, d->z, 1.6f * r, y, GL_LINE_STRIP);
            circle(d->x, d->z, 2.2f * r, y, GL_LINE_STRIP);
        }
        glLineWidth(1);
        drawTiltedShapesAndRings(*d);
        // A rotation about the upright: the circle each shape's centre goes
        // round, dotted.
        const CSGAnimRotation* spin = d->spin();
        if (spin && !d->rotation() && spin->AxisX == 0 && spin->AxisZ == 0 && spin->AxisY != 0) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0x0F0F);
            for (const Wall* w : d->walls()) {
                const float radius = std::hypot(w->x, w->z);
                if (radius > px) circle(d->x, d->z, radius, y, GL_LINE_STRIP);
            }
            glDisable(GL_LINE_STIPPLE);
        }
    }
    for (LightHandle* l : doc_.lights()) {
        const float r = kMarkRadius * px;
        const float* c = l->light().diffuse;
        glColor3f(c[0], c[1], c[2]);
        circle(l->x, l->z, r, y, GL_TRIANGLE_FAN);
        if (l->isSelected)
            glColor3f(1, 0, 0);
        else
            glColor3f(0, 0, 0);
        glLineWidth(l->isSelected ? 2.0f : 1.0f);
        circle(l->x, l->z, r, y, GL_LINE_STRIP);
        glBegin(GL_LINES);
        for (int i = 0; i < 8; ++i) {
            const double t = i * 3.14159265358979323846 / 4.0;
            glVertex3d(l->x + 1.3 * r * std::cos(t), y, l->z - 1.3 * r * std::sin(t));
            glVertex3d(l->x + 2.0 * r * std::cos(t), y, l->z - 2.0 * r * std::sin(t));
        }
        glEnd();
        glLineWidth(1);
    }
    glPopAttrib();
}

NodeHandle* CEditGLView::handleAt(int x, int y) {
    if (!doc_.level) return nullptr;
    const WorldPoint p = UnprojectPoint(x, y);
    const float reach = (kMarkRadius + 2) * pixelSize();
    NodeHandle* nearest = nullptr;
    float best = reach;
    auto consider = [&](NodeHandle* h) {
        const float d = std::hypot(h->x - p.X, h->z - p.Z);
        if (d <= best) {
            best = d;
            nearest = h;
        }
    };
    for (LightHandle* l : doc_.lights()) consider(l);
    for (DecorationHandle* d : doc_.decorations()) consider(d);
    return nearest;
}

const std::array<std::pair<int, int>, 8>& CEditGLView::handleSides() {
    static const std::array<std::pair<int, int>, 8> sides = {
        {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
    return sides;
}

std::vector<std::pair<int, int>> CEditGLView::wallHandles() {
    std::vector<std::pair<int, int>> handles;
    auto* wall = dynamic_cast<Wall*>(doc_.selectedNode());
    if (!wall || mode_ != EditMode::Select || !drawn_) return handles;
    // A decoration's shape lies where the decoration's transforms put it:
    // it is sized in the form.
    if (doc_.decorationOf(wall)) return handles;
    const double a = wall->orientationAngle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const GLint viewport[4] = {0, 0, width_, height_};
    for (const auto& [su, sv] : handleSides()) {
        const double u = su * wall->width / 2.0, v = sv * wall->depth / 2.0;
        GLdouble wx = 0, wy = 0, wz = 0;
        gluProject(wall->x + u * c + v * s, 1.0, wall->z - u * s + v * c, modelview_, projection_,
                   viewport, &wx, &wy, &wz);
        handles.push_back({int(std::lround(wx)), int(std::lround(height_ - 1 - wy))});
    }
    return handles;
}

void CEditGLView::drawHandles() {
    const std::vector<std::pair<int, int>> handles = wallHandles();
    if (handles.empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width_, 0, height_, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float h = kHandleSize / 2.0f;
    for (const auto& [x, y] : handles) {
        const float cx = x + 0.5f, cy = float(height_ - 1 - y) + 0.5f;
        glColor3f(1, 0, 0);
        glRectf(cx - h, cy - h, cx + h, cy + h);
        glColor3f(1, 1, 1);
        glRectf(cx - h + 2, cy - h + 2, cx + h - 2, cy + h - 2);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

CEditGLView::WorldPoint CEditGLView::UnprojectPoint(int x, int y) {
    makeCurrent();
    if (!drawn_) loadLastFrame();
    const GLint viewport[4] = {0, 0, width_, height_};
    GLdouble X = 0, Y = 0, Z = 0;
    gluUnProject(x, height_ - y - 1, 0, modelview_, projection_, viewport, &X, &Y, &Z);
    return {float(X), float(Y), float(Z)};
}

CEditGLView::WorldPoint CEditGLView::gridPoint(int x, int y, bool cellCentre) {
    WorldPoint p = UnprojectPoint(x, y);
    if (snapToGrid_) {
        p.X = float(cellCentre ? SnapToCell(p.X) : SnapToLine(p.X));
        p.Z = float(cellCentre ? SnapToCell(p.Z) : SnapToLine(p.Z));
    }
    return p;
}
