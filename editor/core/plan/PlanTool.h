#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PaneInput.h"

class CEditGLView;
class CSGNode;
class PlacedNode;
class Wall;

// A gesture of the left button in the plan view, from its press to its
// release: a drag of the selection, a rubber band, a wall resized by a
// handle, a wall dragged out. The view hands it the pointer's moves and
// ends it at the release, or when the document asks every gesture to end
// (its change then becomes a step as at a release).
class PlanDrag {
public:
    enum class Kind { Move, Band, Resize, Wall, Measure };

    virtual ~PlanDrag() = default;
    virtual Kind kind() const = 0;
    // The pointer at window point (x, y).
    virtual void update(int x, int y) = 0;
    // The button released (or the gesture asked to end).
    virtual void end() = 0;
    // Whether it works on `node`: a node about to leave the tree drops it,
    // unfinished and untouched.
    virtual bool uses(const CSGNode* node) const = 0;
    // `node` leaves the tree; the gesture goes on without it.
    virtual void forget(const CSGNode* node) { (void)node; }
    // What it shows over the plan (the rubber band).
    virtual void draw() const {}
    // Whether it shows yet (a rubber band once the pointer moved a little).
    virtual bool shown() const { return true; }
};

// What a left press does in the plan view.
enum class EditMode : short {
    Select = 1,
    CreateWall = 2,
    InsertItem = 3,
    InsertDecoration = 4,
    InsertLight = 5,
    Measure = 6,
};

// What a left press does in the plan view: one tool for each mode (Select,
// Create Wall, Special item, Decoration, Light). A tool is chosen from the Options menu, the
// Insert menu or the tool bar (their actions are in EditorActions.cpp).
class PlanTool {
public:
    virtual ~PlanTool() = default;
    // A press at window point (x, y) with `modifiers` (MouseModifier); the
    // gesture it starts, or nothing.
    virtual std::unique_ptr<PlanDrag> press(CEditGLView& view, int x, int y,
                                            unsigned modifiers) = 0;
    // The cursor over the plan while the tool is chosen.
    virtual PaneCursor cursor() const { return PaneCursor::Arrow; }
};

// The tools (plan/SelectTool.cpp, CreateWallTool.cpp, InsertItemTool.cpp,
// InsertHandleTool.cpp).
std::unique_ptr<PlanTool> makeSelectTool();
std::unique_ptr<PlanTool> makeCreateWallTool();
std::unique_ptr<PlanTool> makeInsertItemTool();
std::unique_ptr<PlanTool> makeInsertDecorationTool();
std::unique_ptr<PlanTool> makeInsertLightTool();
// A drag shows the distance and angle between two grid points (MeasureTool.cpp).
std::unique_ptr<PlanTool> makeMeasureTool();

// The gestures (plan/MoveDrag.cpp, BandDrag.cpp, ResizeDrag.cpp,
// WallDrag.cpp).
// The selection (but the floor) follows the pointer from (x, y); nothing
// when nothing of it moves. `pressed`: the node pressed when it was selected
// already (a click without a move then selects it alone).
std::unique_ptr<PlanDrag> makeMoveDrag(CEditGLView& view, int x, int y, PlacedNode* pressed);
// A rubber band from (x, y) over the floor (`floor`, named `path` by the
// pick) or nothing; with `adds` it adds to the selection there is.
std::unique_ptr<PlanDrag> makeBandDrag(CEditGLView& view, int x, int y, bool adds,
                                       PlacedNode* floor, std::string path);
// The side of `wall` at its handle `handle` (see CEditGLView::handleSides).
std::unique_ptr<PlanDrag> makeResizeDrag(CEditGLView& view, Wall& wall, int handle);
// A new wall dragged out from the grid point under (x, y).
std::unique_ptr<PlanDrag> makeWallDrag(CEditGLView& view, int x, int y);

// The plan's tools: the mode each is, the command that chooses it (whose
// menu entry shows a check mark while it is chosen, or not) and how it is
// made. The plan view makes its tools and their commands from this list; a
// new tool is one more row here, its file in plan/ and its action's row in
// EditorActions.cpp (menu, tool bar picture).
struct PlanToolKind {
    EditMode mode;
    int command;
    bool showsCheck;
    std::unique_ptr<PlanTool> (*make)();
};
inline const std::vector<PlanToolKind>& planTools() {
    static const std::vector<PlanToolKind> tools = {
        {EditMode::Select, view_command::kSelectMode, true, makeSelectTool},
        {EditMode::CreateWall, view_command::kCreateWallMode, true, makeCreateWallTool},
        {EditMode::InsertItem, view_command::kInsertItemMode, false, makeInsertItemTool},
        {EditMode::InsertDecoration, view_command::kInsertDecoration, false,
         makeInsertDecorationTool},
        {EditMode::InsertLight, view_command::kInsertLight, false, makeInsertLightTool},
        {EditMode::Measure, view_command::kMeasureMode, true, makeMeasureTool},
    };
    return tools;
}
