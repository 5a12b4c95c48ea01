#pragma once

#include "CGLView.h"

class PlacedNode;
class Wall;

// What a left press does in the plan view.
enum class EditMode : short {
    Select = 1,
    CreateWall = 2,
    InsertItem = 3,
};

// The plan view: the playing field seen from above on a grid, in which the
// user selects and drags nodes, drags out walls, inserts special items, pans
// (middle button) and zooms. A world point (x, y, z) shows at plan point
// (x, -z); the pane's centre shows plan point (panX, panY). Every change of
// the level is handed to the document as one step: a drag when the button is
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
    void draw() override;
    PaneCursor cursor() const override;
    // Grid sizes, snap, Delete, and the frame's Select / Create Wall /
    // Special item commands.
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
    int gridSize() const { return gridSize_; }
    void setGridSize(int g) { gridSize_ = g; }
    bool snapToGrid() const { return snapToGrid_; }
    void setSnapToGrid(bool on) { snapToGrid_ = on; }
    float panX() const { return panX_; }
    float panY() const { return panY_; }
    void setPan(float x, float y) {
        panX_ = x;
        panY_ = y;
    }
    bool dragging() const { return dragNode_ != nullptr; }
    bool creatingWall() const { return wallInCreation_ != nullptr; }
    bool panning() const { return panning_; }

    // --- What the document says ----------------------------------------------
    // A drag is recorded and a wall kept or dropped, as at the release.
    void endGestures() override;
    // The gesture on a node that is gone ends without touching it.
    void nodeRemoved(const CSGNode* node) override;
    void levelWillBeReplaced() override;

protected:
    void applyCamera() override;

private:
    // The world point under (x, y), when snapping on the grid: a grid line
    // (wall corners) or a cell centre (items).
    WorldPoint gridPoint(int x, int y, bool cellCentre);
    void startDrag(int x, int y);
    void finishDrag();
    void startWall(int x, int y);
    void resizeWall(int x, int y);
    void finishWall();
    void insertItem(int x, int y);
    void dropGestures();
    void releaseMouse();

    int gridSize_ = 1;
    bool snapToGrid_ = true;
    float panX_ = 0, panY_ = 0;
    EditMode mode_ = EditMode::Select;

    Wall* wallInCreation_ = nullptr;
    float wallStartX_ = 0, wallStartZ_ = 0;

    // The node moved while the left button is held, where it was, where the
    // pointer took it and the node's offset from there. Kept in double so
    // that a drag of no whole grid step puts the node back exactly.
    PlacedNode* dragNode_ = nullptr;
    float fromX_ = 0, fromZ_ = 0;
    double grabX_ = 0, grabZ_ = 0;
    double grabOffsetX_ = 0, grabOffsetZ_ = 0;

    bool panning_ = false;
    int lastMouseX_ = 0, lastMouseY_ = 0;
};
