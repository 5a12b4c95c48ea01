#include "CEditGLView.h"

#include <GL/glu.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "LevelGroupNode.h"
#include "PlanGrid.h"
#include "PlanView.h"
#include "LevelFloor.h"
#include "Wall.h"

namespace {

std::string format(const char* layout, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, layout, a, b);
    return text;
}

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

CommandEntry gridCommand(int id, int size) {
    return {id, [size](CEditGLView& v) { v.setGridSize(size); },
            [size](const CEditGLView& v) { return CommandState{true, v.gridSize() == size}; }};
}

const std::vector<CommandEntry>& editCommands() {
    using namespace view_command;
    static const std::vector<CommandEntry> commands = {
        modeCommand(kSelectMode, EditMode::Select, true),
        modeCommand(kCreateWallMode, EditMode::CreateWall, true),
        modeCommand(kInsertItemMode, EditMode::InsertItem, false),
        gridCommand(kGridSize1, 1),
        gridCommand(kGridSize2, 2),
        gridCommand(kGridSize5, 5),
        gridCommand(kGridSize10, 10),
        {kSnapToGrid, [](CEditGLView& v) { v.setSnapToGrid(!v.snapToGrid()); },
         [](const CEditGLView& v) { return CommandState{true, v.snapToGrid()}; }},
    };
    return commands;
}

const CommandEntry* findCommand(int id) {
    for (const CommandEntry& c : editCommands())
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

CEditGLView::CEditGLView(CLevelMapDoc& doc) : CGLView(doc, EditorPane::Edit, 0.05f) {}

CEditGLView::~CEditGLView() { endGestures(); }

bool CEditGLView::onCommand(int id) {
    if (const CommandEntry* c = findCommand(id)) {
        c->run(*this);
        return true;
    }
    return CGLView::onCommand(id);
}

std::optional<CommandState> CEditGLView::commandState(int id) const {
    if (const CommandEntry* c = findCommand(id)) return c->state(*this);
    return CGLView::commandState(id);
}

PaneCursor CEditGLView::cursor() const {
    if (panning_) return PaneCursor::Move;
    switch (mode_) {
        case EditMode::CreateWall: return PaneCursor::Cross;
        case EditMode::InsertItem: return PaneCursor::ItemInsert;
        default: return PaneCursor::Arrow;
    }
}

double CEditGLView::SnapToLine(double v) const { return plangrid::snapToLine(v, gridSize_); }

double CEditGLView::SnapToCell(double v) const { return plangrid::snapToCell(v, gridSize_); }

// --- Drawing -----------------------------------------------------------------

void CEditGLView::SetupRenderState() { setPlanRenderState(); }

void CEditGLView::applyCamera() { loadPlanCamera(aspect_, zoom_, panX_, panY_); }

void CEditGLView::draw() {
    makeCurrent();
    if (width_ <= 0 || height_ <= 0) return;
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupRenderState();
    beginFrame();
    DrawGrid();
    if (doc_.level && doc_.level->levelGroup) doc_.level->levelGroup->render(PLAN_VIEW_TIME);
    glFlush();
    host_.swapBuffers(pane_);
}

void CEditGLView::DrawGrid() { drawPlanGrid(aspect_, zoom_, panX_, panY_, gridSize_); }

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

// --- Mouse -------------------------------------------------------------------

void CEditGLView::onLeftDown(int x, int y, unsigned modifiers) {
    (void)modifiers;
    if (dragging() || creatingWall() || !doc_.level || !doc_.level->levelGroup) return;
    switch (mode_) {
        case EditMode::Select:
            if (SelectAt(x, y, PLAN_VIEW_TIME)) startDrag(x, y);
            host_.updateAllViews();
            break;
        case EditMode::CreateWall: startWall(x, y); break;
        case EditMode::InsertItem: insertItem(x, y); break;
    }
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
    } else if (dragNode_) {
        const WorldPoint p = UnprojectPoint(x, y);
        if (snapToGrid_) {
            dragNode_->x = float(plangrid::dragStep(p.X, grabX_, grabOffsetX_, gridSize_));
            dragNode_->z = float(plangrid::dragStep(p.Z, grabZ_, grabOffsetZ_, gridSize_));
        } else {
            dragNode_->x = float(p.X + grabOffsetX_);
            dragNode_->z = float(p.Z + grabOffsetZ_);
        }
        host_.invalidate(EditorPane::Edit);
        host_.invalidate(EditorPane::Preview);
    } else if (wallInCreation_) {
        resizeWall(x, y);
    }
}

void CEditGLView::onLeftUp(int x, int y) {
    (void)x, (void)y;
    if (dragNode_)
        finishDrag();
    else if (wallInCreation_)
        finishWall();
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

void CEditGLView::releaseMouse() {
    // The mouse stays captured while another gesture still holds a button.
    if (!panning_ && !dragNode_ && !wallInCreation_) host_.captureMouse(pane_, false);
}

// --- Gestures ----------------------------------------------------------------

void CEditGLView::startDrag(int x, int y) {
    PlacedNode* node = doc_.selectedNode();
    // The floor's position is not part of the level: it is never moved.
    if (!node || dynamic_cast<const LevelFloor*>(node)) return;
    const WorldPoint p = UnprojectPoint(x, y);
    dragNode_ = node;
    fromX_ = node->x;
    fromZ_ = node->z;
    grabX_ = p.X;
    grabZ_ = p.Z;
    grabOffsetX_ = double(node->x) - grabX_;
    grabOffsetZ_ = double(node->z) - grabZ_;
    setStatus("Dragging...");
    host_.captureMouse(pane_, true);
}

void CEditGLView::finishDrag() {
    PlacedNode* node = dragNode_;
    dragNode_ = nullptr;
    setStatus("Ready");
    releaseMouse();
    doc_.nodeMoved(node, fromX_, fromZ_);
}

void CEditGLView::startWall(int x, int y) {
    const WorldPoint p = gridPoint(x, y, false);
    const float X = p.X, Z = p.Z;
    auto created = std::make_unique<Wall>(X, Z, 0.0f, 0.0f);
    Wall* wall = created.get();
    doc_.level->levelGroup->append(std::move(created));
    doc_.select(wall);
    setStatus(format("Creazione WALL: start creation point = (%f, %f)", X, Z));
    wallStartX_ = X;
    wallStartZ_ = Z;
    wallInCreation_ = wall;
    host_.captureMouse(pane_, true);
    doc_.nodesArrived();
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
    doc_.insertItem(X, Z);
    setStatus(format("Item inserted on position = (%f, %f)", X, Z));
    mode_ = EditMode::Select;
    host_.updateAllViews();
}

void CEditGLView::endGestures() {
    if (dragNode_) finishDrag();
    if (wallInCreation_) finishWall();
}

void CEditGLView::dropGestures() {
    if (!dragNode_ && !wallInCreation_) return;
    dragNode_ = nullptr;
    wallInCreation_ = nullptr;
    setStatus("Ready");
    releaseMouse();
}

void CEditGLView::nodeRemoved(const CSGNode* node) {
    if (node && (node == dragNode_ || node == wallInCreation_)) dropGestures();
}

void CEditGLView::levelWillBeReplaced() { dropGestures(); }
