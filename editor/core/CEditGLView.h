#pragma once

#include <array>
#include <utility>
#include <vector>

#include "CGLView.h"
#include "PlanGeometry.h"
#include "commands/NodePlacement.h"
#include "plan/PlanTool.h"

struct PlaytestOverlay;
class NodeHandle;
class PlacedNode;
class Wall;

// The plan view: the playing field seen from above on a grid. In Select mode
// a click selects one node, Shift+click adds or removes one, a drag from the
// empty floor draws a rubber band that selects the walls and items inside
// it, a press on a node drags the selection (selecting the node first when
// it was not), and the handles of a selected wall resize it. Other modes drag
// out walls and insert special items; the middle button pans, the wheel
// zooms. A world point (x, y, z) shows at plan point (x, -z); the pane's
// centre shows plan point (panX, panY). Every change of the level is handed
// to the document as one step: a drag or a resize when the button is
// released, a wall once it has a size, an item as it is inserted.
class CEditGLView : public CGLView {
public:
    explicit CEditGLView(CLevelMapDoc& doc);
    ~CEditGLView() override;

    void onLeftDown(int x, int y, unsigned modifiers) override;
    void onLeftUp(int x, int y) override;
    void onMiddleDown(int x, int y) override;
    void onMiddleUp(int x, int y) override;
    void onMouseMove(int x, int y) override;
    // Arrows move the selection one grid step (a tenth with Shift), Escape
    // selects nothing, Home shows the whole level.
    bool onKey(int key, unsigned modifiers) override;
    void onLeave() override;
    void draw() override;
    // A playtest's overlay drawn over the plan (the window's, nullptr: none).
    const PlaytestOverlay* playtestOverlay = nullptr;
    PaneCursor cursor() const override;
    // Grid sizes, snap, the grid shown, Delete, selecting all or nothing,
    // Duplicate, Rotate, zooming to fit, and the frame's Select / Create
    // Wall / Special item commands.
    bool onCommand(int id) override;
    std::optional<CommandState> commandState(int id) const override;

    void SetupRenderState() override;
    struct WorldPoint {
        float X, Y, Z;
    };
    // The world point under window point (x, y) at window depth 0, through
    // the last frame's matrices; only X and Z mean anything.
    WorldPoint UnprojectPoint(int x, int y);
    // Grid lines over the whole pane in plan coordinates: the axes darkest,
    // multiples of 5 lighter, the rest lightest.
    void DrawGrid();
    double SnapToLine(double v) const;
    double SnapToCell(double v) const;

    EditMode mode() const { return mode_; }
    void setMode(EditMode mode) { mode_ = mode; }
    // The grid step in world units: 0.25, 0.5, 1, 2, 5 or 10.
    double gridSize() const { return gridSize_; }
    void setGridSize(double g) { gridSize_ = g; }
    bool snapToGrid() const { return snapToGrid_; }
    void setSnapToGrid(bool on) { snapToGrid_ = on; }
    bool gridShown() const { return showGrid_; }
    void setGridShown(bool on) { showGrid_ = on; }
    float panX() const { return panX_; }
    float panY() const { return panY_; }
    void setPan(float x, float y) {
        panX_ = x;
        panY_ = y;
    }
    bool dragging() const { return gestureIs(PlanDrag::Kind::Move); }
    bool creatingWall() const { return gestureIs(PlanDrag::Kind::Wall); }
    bool panning() const { return panning_; }
    bool drawingBand() const { return gestureIs(PlanDrag::Kind::Band) && drag_->shown(); }
    bool resizing() const { return gestureIs(PlanDrag::Kind::Resize); }

    // --- For the plan's tools and gestures (editor/core/plan/) ----------------
    CLevelMapDoc& document() const { return doc_; }
    EditorHost& host() const { return host_; }
    // The status bar's message.
    void say(const std::string& text) { setStatus(text); }
    // Mouse events keep coming to the pane while the button is held...
    void holdMouse() { host_.captureMouse(pane_, true); }
    // ...until no gesture holds a button any more.
    void releaseMouse();
    // The world point under (x, y), when snapping on the grid: a grid line
    // (wall corners) or a cell centre (items).
    WorldPoint gridPoint(int x, int y, bool cellCentre);

    // --- Operations on the selection ---------------------------------------
    // The selection a quarter turn to the left about its middle (while
    // snapping, the grid point or cell centre nearest it, so that walls on
    // the grid stay on it).
    bool rotateSelection();
    // Copies of the selected walls and items one grid step further along x.
    bool duplicateSelection();
    // The selection moved by `steps` grid steps along x and z (the arrow keys).
    bool nudgeSelection(double stepsX, double stepsZ);
    // The mark of a decoration or light under window point (x, y), nearest first.
    NodeHandle* handleAt(int x, int y);
    // The view shows all of `b` (plan point (x, -z) for world (x, z)) with a
    // margin; false for empty bounds.
    bool zoomToFit(const plangeometry::Bounds& b);
    bool zoomToLevel();
    bool zoomToSelection();
    // The point a turn of the selection goes about (see rotateSelection).
    plangeometry::Point selectionPivot() const;
    // The handles of the selected wall (when exactly one wall is selected):
    // window points (x, y from the top left) of its corners and edge
    // middles, in the order of handleSides().
    std::vector<std::pair<int, int>> wallHandles();
    static const std::array<std::pair<int, int>, 8>& handleSides();

    // --- What the document says ----------------------------------------------
    // A drag is recorded and a wall kept or dropped, as at the release.
    void endGestures() override;
    // The gesture on a node that is gone ends without touching it.
    void nodeRemoved(const CSGNode* node) override;
    void levelWillBeReplaced() override;

protected:
    void applyCamera() override;

private:
    bool gestureIs(PlanDrag::Kind kind) const { return drag_ && drag_->kind() == kind; }
    // The tool of the mode chosen.
    PlanTool& tool() const;
    // The gesture ends as at its release.
    void endDrag();
    void dropGestures();
    void showPointer(int x, int y);
    void drawSelectionAbove();
    void drawDecorations();
    // World units a pixel covers.
    float pixelSize() const;
    void drawHandles();

    double gridSize_ = 1;
    bool snapToGrid_ = true;
    bool showGrid_ = true;
    float panX_ = 0, panY_ = 0;
    EditMode mode_ = EditMode::Select;

    // The tools of planTools(), by mode.
    std::vector<std::pair<EditMode, std::unique_ptr<PlanTool>>> tools_;
    // The gesture of the left button, from its press to its release.
    std::unique_ptr<PlanDrag> drag_;

    bool panning_ = false;
    int lastMouseX_ = 0, lastMouseY_ = 0;

    // The last turn's point, and the nodes as it left them: turning them
    // again goes about the same point (so four turns come back), where the
    // grid would offer two points at the same distance.
    plangeometry::Point lastPivot_;
    std::vector<std::pair<PlacedNode*, NodePlacement>> lastTurned_;
};
