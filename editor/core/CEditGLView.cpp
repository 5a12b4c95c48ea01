#include "CEditGLView.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "CLevelMapDoc.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlanGrid.h"
#include "PlanView.h"
#include "ScenePick.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"

namespace {

std::string format(const char* layout, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, layout, a, b);
    return text;
}

// How far (pixels) the pointer goes before a press on the floor becomes a
// rubber band, and how near a handle a press takes it.
constexpr int kBandThreshold = 3;
constexpr int kHandleReach = 6;
constexpr int kHandleSize = 7;
// The radius (pixels) of a decoration's or light's mark in the plan.
constexpr int kMarkRadius = 6;

// The frame's and the view's commands, by id.
struct CommandEntry {
    int id;
    std::function<void(CEditGLView&)> run;
    std::function<CommandState(const CEditGLView&)> state;
};

CommandEntry modeCommand(int id, EditMode mode, bool showsCheck) {
    return {id, [mode](CEditGLView& v) { v.setMode(mode); },
            [mode, showsCheck](const CEditGLView& v) {
                return CommandState{v.mode() != mode, showsCheck && v.mode() == mode};
            }};
}

CommandEntry gridCommand(int id, double size) {
    return {id, [size](CEditGLView& v) { v.setGridSize(size); },
            [size](const CEditGLView& v) {
                return CommandState{true, v.gridSize() == size};
            }};
}

}  // namespace

namespace {
const CommandEntry* findCommand(const std::vector<CommandEntry>& commands, int id) {
    for (const CommandEntry& c : commands)
        if (c.id == id) return &c;
    return nullptr;
}

bool movable(const PlacedNode* node) {
    return node && !dynamic_cast<const LevelFloor*>(node);
}
}  // namespace

CEditGLView::CEditGLView(CLevelMapDoc& doc) : CGLView(doc, EditorPane::Edit, 0.05f) {}

CEditGLView::~CEditGLView() {
    endGestures();
}

namespace {
std::vector<CommandEntry> editCommands(CLevelMapDoc& doc) {
    using namespace view_command;
    auto always = [](const CEditGLView&) { return CommandState{}; };
    auto anySelected = [&doc](const CEditGLView&) {
        return CommandState{!doc.selection().empty(), false};
    };
    auto wallOrItem = [&doc](const CEditGLView&) {
        return CommandState{doc.wallOrItemSelected(), false};
    };
    auto hasDecoration = [&doc](const CEditGLView&) {
        return CommandState{doc.decorationForNewShape() != nullptr, false};
    };
    auto insertTransform = [&doc, hasDecoration](int id, CLevelMapDoc::TransformKind kind) {
        return CommandEntry{
            id,
            [&doc, kind](CEditGLView&) { doc.insertTransform(doc.decorationForNewShape(), kind); },
            hasDecoration};
    };
    auto turnable = [&doc](const CEditGLView&) {
        bool any = false;
        for (const PlacedNode* n : doc.selection().nodes()) any = any || movable(n);
        return CommandState{any, false};
    };
    return {
        modeCommand(kSelectMode, EditMode::Select, true),
        modeCommand(kCreateWallMode, EditMode::CreateWall, true),
        modeCommand(kInsertItemMode, EditMode::InsertItem, false),
        gridCommand(kGridSize1, 1),
        gridCommand(kGridSize2, 2),
        gridCommand(kGridSize5, 5),
        gridCommand(kGridSize10, 10),
        gridCommand(kGridSizeHalf, 0.5),
        gridCommand(kGridSizeQuarter, 0.25),
        {kSnapToGrid, [](CEditGLView& v) { v.setSnapToGrid(!v.snapToGrid()); },
         [](const CEditGLView& v) {
             return CommandState{true, v.snapToGrid()};
         }},
        {kShowGrid, [](CEditGLView& v) { v.setGridShown(!v.gridShown()); },
         [](const CEditGLView& v) {
             return CommandState{true, v.gridShown()};
         }},
        {kSelectAll, [&doc](CEditGLView&) { doc.selectAll(); }, always},
        {kSelectNone, [&doc](CEditGLView&) { doc.clearSelection(); }, anySelected},
        {kDuplicate, [](CEditGLView& v) { v.duplicateSelection(); }, wallOrItem},
        {kRotate, [](CEditGLView& v) { v.rotateSelection(); }, turnable},
        {kZoomToLevel, [](CEditGLView& v) { v.zoomToLevel(); }, always},
        {kZoomToSelection, [](CEditGLView& v) { v.zoomToSelection(); }, anySelected},
        {kInsertDecoration, [](CEditGLView& v) { v.insertAtPointer(false); }, always},
        {kInsertLight, [](CEditGLView& v) { v.insertAtPointer(true); }, always},
        {kAddShape, [&doc](CEditGLView&) { doc.addShapeToDecoration(doc.decorationForNewShape()); },
         hasDecoration},
        insertTransform(kInsertTranslation, CLevelMapDoc::TransformKind::Translation),
        insertTransform(kInsertRotation, CLevelMapDoc::TransformKind::Rotation),
        insertTransform(kInsertAnimatedRotation, CLevelMapDoc::TransformKind::AnimatedRotation),
        insertTransform(kInsertPrecession, CLevelMapDoc::TransformKind::Precession),
    };
}
}  // namespace

bool CEditGLView::onCommand(int id) {
    const std::vector<CommandEntry> commands = editCommands(doc_);
    if (const CommandEntry* c = findCommand(commands, id)) {
        c->run(*this);
        host_.invalidate(pane_);
        return true;
    }
    return CGLView::onCommand(id);
}

std::optional<CommandState> CEditGLView::commandState(int id) const {
    const std::vector<CommandEntry> commands = editCommands(doc_);
    if (const CommandEntry* c = findCommand(commands, id)) return c->state(*this);
    return CGLView::commandState(id);
}

PaneCursor CEditGLView::cursor() const {
    if (panning_) return PaneCursor::Move;
    switch (mode_) {
        case EditMode::CreateWall:
            return PaneCursor::Cross;
        case EditMode::InsertItem:
            return PaneCursor::ItemInsert;
        default:
            return PaneCursor::Arrow;
    }
}

double CEditGLView::SnapToLine(double v) const {
    return plangrid::snapToLine(v, gridSize_);
}

double CEditGLView::SnapToCell(double v) const {
    return plangrid::snapToCell(v, gridSize_);
}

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
        if (drawingBand()) drawBand();
        drawHandles();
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
}  // namespace

// Decorations: their shapes dashed where the file puts them (an animation
// at its start), a diamond at their place, and a mark for their animation -
// an arrow round it for a rotation, two rings for a precession. Lights: a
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

void CEditGLView::drawBand() {
    const WorldPoint a = UnprojectPoint(pressX_, pressY_), b = UnprojectPoint(bandX_, bandY_);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x0F0F);
    glColor3f(0.1f, 0.3f, 0.9f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(a.X, 2, a.Z);
    glVertex3f(b.X, 2, a.Z);
    glVertex3f(b.X, 2, b.Z);
    glVertex3f(a.X, 2, b.Z);
    glEnd();
    glPopAttrib();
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

// --- Mouse and keys ------------------------------------------------------------

void CEditGLView::onLeftDown(int x, int y, unsigned modifiers) {
    if (gesture_ != Gesture::None || creatingWall() || !doc_.level || !doc_.level->levelGroup)
        return;
    switch (mode_) {
        case EditMode::Select:
            selectPress(x, y, modifiers);
            break;
        case EditMode::CreateWall:
            startWall(x, y);
            break;
        case EditMode::InsertItem:
            insertItem(x, y);
            break;
    }
}

void CEditGLView::selectPress(int x, int y, unsigned modifiers) {
    pressX_ = x;
    pressY_ = y;
    // A handle of the one selected wall resizes it.
    const std::vector<std::pair<int, int>> handles = wallHandles();
    for (size_t i = 0; i < handles.size(); ++i) {
        if (std::abs(handles[i].first - x) <= kHandleReach &&
            std::abs(handles[i].second - y) <= kHandleReach) {
            startResize(int(i));
            return;
        }
    }
    std::string path;
    // With Alt, or on a double click, a decoration's shape under the
    // pointer is taken on its own (its mark still takes the decoration).
    const bool shapes = modifiers & (kAltHeld | kDoubleClick);
    PlacedNode* node = shapes ? pickNode(x, y, PLAN_VIEW_TIME, &path, true) : nullptr;
    if (!dynamic_cast<Wall*>(node)) {
        path.clear();
        node = handleAt(x, y);
        if (!node) node = pickNode(x, y, PLAN_VIEW_TIME, &path);
    }
    const bool shift = modifiers & kShiftHeld;
    if (movable(node)) {
        if (shift) {
            doc_.toggleSelected(node);
            if (node->isSelected) setStatus(path);
        } else {
            if (!node->isSelected) {
                doc_.select(node);
                setStatus(path);
            } else {
                pressedSelected_ = node;
            }
            startDrag(x, y);
        }
        host_.updateAllViews();
        return;
    }
    // The floor or nothing: a rubber band once the pointer moves; a click
    // selects what was under it.
    gesture_ = Gesture::Band;
    bandShown_ = false;
    bandAdds_ = shift;
    bandX_ = x;
    bandY_ = y;
    bandBase_ = shift ? doc_.selection().nodes() : std::vector<PlacedNode*>{};
    pressedFloor_ = node;
    pressedPath_ = path;
    host_.captureMouse(pane_, true);
}

void CEditGLView::onMouseMove(int x, int y) {
    if (panning_) {
        const int dx = x - lastMouseX_, dy = y - lastMouseY_;
        lastMouseX_ = x;
        lastMouseY_ = y;
        panX_ -= dx * aspect_ * 2 / float(width_) / zoom_;
        panY_ += dy * 2 / float(height_) / zoom_;
        setStatus(format("Panning enabled: COP = (%f, %f)", panX_, panY_));
        host_.invalidate(pane_);
        return;
    }
    showPointer(x, y);
    switch (gesture_) {
        case Gesture::Drag:
            moveDrag(x, y);
            break;
        case Gesture::Band:
            moveBand(x, y);
            break;
        case Gesture::Resize:
            moveResize(x, y);
            break;
        case Gesture::None:
            if (wallInCreation_) resizeWall(x, y);
            break;
    }
}

void CEditGLView::onLeftUp(int x, int y) {
    (void)x, (void)y;
    switch (gesture_) {
        case Gesture::Drag:
            finishDrag();
            break;
        case Gesture::Band:
            finishBand();
            break;
        case Gesture::Resize:
            finishResize();
            break;
        case Gesture::None:
            if (wallInCreation_) finishWall();
            break;
    }
}

void CEditGLView::onMiddleDown(int x, int y) {
    if (panning_) return;
    panning_ = true;
    lastMouseX_ = x;
    lastMouseY_ = y;
    setStatus("Panning enabled");
    host_.captureMouse(pane_, true);
}

void CEditGLView::onMiddleUp(int x, int y) {
    (void)x, (void)y;
    if (!panning_) return;
    panning_ = false;
    setStatus("Ready");
    releaseMouse();
}

bool CEditGLView::onKey(int key, unsigned modifiers) {
    // A tenth of a grid step with Shift.
    const double step = (modifiers & kShiftHeld) ? 0.1 : 1.0;
    switch (key) {
        case kKeyLeft:
            nudgeSelection(-step, 0);
            return true;
        case kKeyRight:
            nudgeSelection(step, 0);
            return true;
        case kKeyUp:
            nudgeSelection(0, -step);
            return true;  // up the pane: towards -z
        case kKeyDown:
            nudgeSelection(0, step);
            return true;
        case kKeyEscape:
            endGestures();
            doc_.clearSelection();
            host_.updateAllViews();
            return true;
        case kKeyHome:
            (modifiers & kShiftHeld) ? zoomToSelection() : zoomToLevel();
            return true;
        default:
            return false;
    }
}

void CEditGLView::onLeave() {
    host_.setPointerText("");
}

bool CEditGLView::insertAtPointer(bool light) {
    // Where the pointer was last over the plan (on the grid when snapping),
    // else the middle of the pane.
    double x = pointerSeen_ ? pointerX_ : panX_, z = pointerSeen_ ? pointerZ_ : -panY_;
    if (snapToGrid_) {
        x = SnapToLine(x);
        z = SnapToLine(z);
    }
    const bool inserted = light ? doc_.insertLight(float(x), float(z)) != nullptr
                                : doc_.insertDecoration(float(x), float(z)) != nullptr;
    if (inserted)
        setStatus(
            format(light ? "Light inserted at (%f, %f)" : "Decoration inserted at (%f, %f)", x, z));
    return inserted;
}

void CEditGLView::showPointer(int x, int y) {
    const WorldPoint p = UnprojectPoint(x, y);
    pointerX_ = p.X;
    pointerZ_ = p.Z;
    pointerSeen_ = true;
    host_.setPointerText(format("x %.2f  z %.2f", p.X, p.Z));
}

void CEditGLView::releaseMouse() {
    // The mouse stays captured while another gesture still holds a button.
    if (!panning_ && gesture_ == Gesture::None && !wallInCreation_)
        host_.captureMouse(pane_, false);
}

// --- Gestures ----------------------------------------------------------------

void CEditGLView::startDrag(int x, int y) {
    dragged_.clear();
    for (PlacedNode* node : doc_.selection().nodes())
        if (movable(node)) dragged_.push_back({node, NodePlacement::of(*node)});
    if (dragged_.empty()) return;
    const WorldPoint p = UnprojectPoint(x, y);
    grabX_ = p.X;
    grabZ_ = p.Z;
    gesture_ = Gesture::Drag;
    setStatus("Dragging...");
    host_.captureMouse(pane_, true);
}

void CEditGLView::moveDrag(int x, int y) {
    const WorldPoint p = UnprojectPoint(x, y);
    double dx = p.X - grabX_, dz = p.Z - grabZ_;
    if (snapToGrid_) {
        dx = plangrid::nearestSteps(dx, gridSize_);
        dz = plangrid::nearestSteps(dz, gridSize_);
    }
    for (auto& [node, start] : dragged_) {
        NodePlacement to = start;
        to.x = float(limits::kPosition.clamp(start.x + dx));
        to.z = float(limits::kPosition.clamp(start.z + dz));
        to.applyTo(*node);
    }
    host_.invalidate(EditorPane::Edit);
    host_.invalidate(EditorPane::Preview);
}

void CEditGLView::finishDrag() {
    std::vector<std::pair<PlacedNode*, NodePlacement>> moved;
    moved.swap(dragged_);
    PlacedNode* pressed = pressedSelected_;
    pressedSelected_ = nullptr;
    gesture_ = Gesture::None;
    setStatus("Ready");
    releaseMouse();
    bool anyMoved = false;
    for (const auto& [node, start] : moved)
        anyMoved = anyMoved || NodePlacement::of(*node) != start;
    if (anyMoved) {
        doc_.nodesMoved(moved);
        host_.updateAllViews();
    } else if (pressed && doc_.selection().size() > 1) {
        // A click on one of several selected nodes selects it alone.
        doc_.select(pressed);
        host_.updateAllViews();
    }
}

void CEditGLView::moveBand(int x, int y) {
    bandX_ = x;
    bandY_ = y;
    if (!bandShown_ && std::abs(x - pressX_) <= kBandThreshold &&
        std::abs(y - pressY_) <= kBandThreshold)
        return;
    bandShown_ = true;
    const WorldPoint a = UnprojectPoint(pressX_, pressY_), b = UnprojectPoint(x, y);
    plangeometry::Bounds band;
    band.add(a.X, a.Z);
    band.add(b.X, b.Z);
    std::vector<PlacedNode*> inside = bandBase_;
    forEachNode(*doc_.level->levelGroup, [&](CSGNode& child) {
        auto* node = dynamic_cast<PlacedNode*>(&child);
        if (!node || !(dynamic_cast<Wall*>(node) || dynamic_cast<Item*>(node))) return;
        if (band.contains(plangeometry::boundsOf(*node))) inside.push_back(node);
    });
    // Decorations by their place (lights, which light the whole field, only
    // by a click on their mark).
    for (DecorationHandle* h : doc_.decorations()) {
        plangeometry::Bounds at;
        at.add(h->x, h->z);
        if (band.contains(at)) inside.push_back(h);
    }
    doc_.setSelection(inside);
    host_.invalidate(pane_);
}

void CEditGLView::finishBand() {
    const bool shown = bandShown_;
    gesture_ = Gesture::None;
    bandShown_ = false;
    bandBase_.clear();
    PlacedNode* floor = pressedFloor_;
    pressedFloor_ = nullptr;
    releaseMouse();
    // A click: the floor when it was under the pointer, else nothing; with
    // Shift the selection stays.
    if (!shown && !bandAdds_) {
        if (floor && !floor->isSelected) setStatus(pressedPath_);
        doc_.select(floor);
    }
    host_.updateAllViews();
}

void CEditGLView::startResize(int handle) {
    auto* wall = dynamic_cast<Wall*>(doc_.selectedNode());
    if (!wall) return;
    resized_ = wall;
    resizeStart_ = NodePlacement::of(*wall);
    sideU_ = handleSides()[size_t(handle)].first;
    sideV_ = handleSides()[size_t(handle)].second;
    gesture_ = Gesture::Resize;
    setStatus("Resizing...");
    host_.captureMouse(pane_, true);
}

void CEditGLView::moveResize(int x, int y) {
    const WorldPoint p = UnprojectPoint(x, y);
    const NodePlacement& s = resizeStart_;
    const double a = s.angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), sn = std::sin(a);
    // The pointer in the wall's own frame (u across its width, v across its
    // depth), from its centre as it was.
    const double px = p.X - s.x, pz = p.Z - s.z;
    const double u = px * c - pz * sn, v = px * sn + pz * c;
    const double least = snapToGrid_ ? gridSize_ : limits::kWallSize.low;
    // Along one axis: the side dragged follows the pointer, the other stays.
    auto side = [&](int dragged, double extent, double pointer, double& centre) {
        if (dragged == 0) {
            centre = 0;
            return extent;
        }
        const double fixed = -dragged * extent / 2;
        double next = dragged * (pointer - fixed);
        if (snapToGrid_) next = plangrid::nearestSteps(next, gridSize_);
        next = std::min(std::max(next, least), limits::kWallSize.high);
        centre = fixed + dragged * next / 2;
        return next;
    };
    double cu = 0, cv = 0;
    const double width = side(sideU_, s.width, u, cu);
    const double depth = side(sideV_, s.depth, v, cv);
    resized_->width = float(width);
    resized_->depth = float(depth);
    resized_->x = float(s.x + cu * c + cv * sn);
    resized_->z = float(s.z - cu * sn + cv * c);
    host_.updateAllViews();
}

void CEditGLView::finishResize() {
    Wall* wall = resized_;
    resized_ = nullptr;
    gesture_ = Gesture::None;
    setStatus("Ready");
    releaseMouse();
    if (wall) doc_.wallResized(wall, resizeStart_);
    host_.updateAllViews();
}

void CEditGLView::startWall(int x, int y) {
    const WorldPoint p = gridPoint(x, y, false);
    const float X = p.X, Z = p.Z;
    CSGGroup& field = *doc_.level->levelGroup;
    auto* wall = static_cast<Wall*>(doc_.insertChild(field, unsigned(field.children.size()),
                                                     std::make_unique<Wall>(X, Z, 0.0f, 0.0f)));
    doc_.select(wall);
    setStatus(format("Creazione WALL: start creation point = (%f, %f)", X, Z));
    wallStartX_ = X;
    wallStartZ_ = Z;
    wallInCreation_ = wall;
    host_.captureMouse(pane_, true);
}

void CEditGLView::resizeWall(int x, int y) {
    const WorldPoint p = gridPoint(x, y, false);
    const float X = p.X, Z = p.Z;
    const plangrid::Span across = plangrid::wallSpan(wallStartX_, X, gridSize_);
    const plangrid::Span along = plangrid::wallSpan(wallStartZ_, Z, gridSize_);
    wallInCreation_->setGeometry(float(across.centre), float(along.centre), float(across.extent),
                                 float(along.extent));
    host_.updateAllViews();
}

void CEditGLView::finishWall() {
    Wall* wall = wallInCreation_;
    wallInCreation_ = nullptr;
    releaseMouse();
    // A click without a move made no wall: nothing changed, no step.
    if (wall->width == 0 || wall->depth == 0) {
        doc_.discardWall(wall);
        host_.updateAllViews();
    } else {
        doc_.wallCreated(wall);
    }
}

void CEditGLView::insertItem(int x, int y) {
    const WorldPoint p = gridPoint(x, y, true);
    const float X = p.X, Z = p.Z;
    mode_ = EditMode::Select;
    doc_.insertItem(X, Z);
    setStatus(format("Item inserted on position = (%f, %f)", X, Z));
}

void CEditGLView::endGestures() {
    switch (gesture_) {
        case Gesture::Drag:
            finishDrag();
            break;
        case Gesture::Band:
            finishBand();
            break;
        case Gesture::Resize:
            finishResize();
            break;
        case Gesture::None:
            break;
    }
    if (wallInCreation_) finishWall();
}

void CEditGLView::dropGestures() {
    if (gesture_ == Gesture::None && !wallInCreation_) return;
    gesture_ = Gesture::None;
    dragged_.clear();
    pressedSelected_ = nullptr;
    bandShown_ = false;
    bandBase_.clear();
    pressedFloor_ = nullptr;
    resized_ = nullptr;
    wallInCreation_ = nullptr;
    setStatus("Ready");
    releaseMouse();
}

void CEditGLView::nodeRemoved(const CSGNode* node) {
    if (!node) return;
    bool dragsIt = false;
    for (const auto& [n, start] : dragged_) dragsIt = dragsIt || n == node;
    if (dragsIt || node == resized_ || node == wallInCreation_ || node == pressedFloor_) {
        dropGestures();
        return;
    }
    bandBase_.erase(std::remove(bandBase_.begin(), bandBase_.end(), node), bandBase_.end());
    for (const auto& [n, placement] : lastTurned_)
        if (n == node) {
            lastTurned_.clear();
            break;
        }
    if (node == pressedSelected_) pressedSelected_ = nullptr;
}

void CEditGLView::levelWillBeReplaced() {
    dropGestures();
    lastTurned_.clear();
}

// --- Operations on the selection -------------------------------------------------

plangeometry::Point CEditGLView::selectionPivot() const {
    plangeometry::Bounds b;
    for (const PlacedNode* node : doc_.selection().nodes())
        if (movable(node)) b.add(plangeometry::boundsOf(*node));
    plangeometry::Point centre{b.centreX(), b.centreZ()};
    if (!snapToGrid_ || b.empty) return centre;
    // A quarter turn about a grid point or a cell centre takes grid lines to
    // grid lines: the nearer of the two.
    const double g = gridSize_;
    const plangeometry::Point corner{g * std::round(centre.x / g), g * std::round(centre.z / g)};
    const plangeometry::Point cell{g * std::floor(centre.x / g) + g / 2,
                                   g * std::floor(centre.z / g) + g / 2};
    auto distance = [&](const plangeometry::Point& p) {
        return std::hypot(p.x - centre.x, p.z - centre.z);
    };
    return distance(corner) <= distance(cell) ? corner : cell;
}

bool CEditGLView::rotateSelection() {
    // The same nodes as the last turn left them: the same point again.
    bool again = !lastTurned_.empty() && lastTurned_.size() == doc_.selection().size();
    for (size_t i = 0; again && i < lastTurned_.size(); ++i)
        again = lastTurned_[i].first == doc_.selection().nodes()[i] &&
                NodePlacement::of(*lastTurned_[i].first) == lastTurned_[i].second;
    const plangeometry::Point pivot = again ? lastPivot_ : selectionPivot();
    const bool turned = doc_.rotateSelection(pivot.x, pivot.z);
    lastTurned_.clear();
    if (!turned) return false;
    lastPivot_ = pivot;
    for (PlacedNode* node : doc_.selection().nodes())
        lastTurned_.push_back({node, NodePlacement::of(*node)});
    return true;
}

bool CEditGLView::duplicateSelection() {
    return doc_.duplicateSelection(float(gridSize_));
}

bool CEditGLView::nudgeSelection(double stepsX, double stepsZ) {
    return doc_.moveSelection(float(stepsX * gridSize_), float(stepsZ * gridSize_));
}

bool CEditGLView::zoomToFit(const plangeometry::Bounds& b) {
    if (b.empty) return false;
    // At least a few units across, with a tenth to spare around.
    const double w = std::max(b.maxX - b.minX, 4.0) * 1.1, h = std::max(b.maxZ - b.minZ, 4.0) * 1.1;
    const double zoom = std::min(2.0 / h, 2.0 * aspect_ / w);
    zoom_ = float(std::min(std::max(zoom, 0.01), 1.8));
    panX_ = float(b.centreX());
    panY_ = float(-b.centreZ());
    host_.invalidate(pane_);
    return true;
}

bool CEditGLView::zoomToLevel() {
    if (!doc_.level || !doc_.level->levelGroup) return false;
    plangeometry::Bounds b;
    forEachNode(*doc_.level->levelGroup, [&](CSGNode& child) {
        if (auto* node = dynamic_cast<PlacedNode*>(&child)) b.add(plangeometry::boundsOf(*node));
    });
    for (DecorationHandle* d : doc_.decorations()) b.add(d->x, d->z);
    for (LightHandle* l : doc_.lights()) b.add(l->x, l->z);
    return zoomToFit(b);
}

bool CEditGLView::zoomToSelection() {
    plangeometry::Bounds b;
    for (const PlacedNode* node : doc_.selection().nodes()) b.add(plangeometry::boundsOf(*node));
    return zoomToFit(b);
}
