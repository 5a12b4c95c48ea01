/*
 * Turns menu commands, mouse buttons and keys in the plan pane into calls on the view and its
 * document. A command id is looked up in a table built for that one call, and an id not in it goes
 * on to CGLView. A left press asks the current mode's tool for a drag, kept in drag_; the drag
 * gets the mouse moves until it is ended on release or Escape, or dropped when a node it uses goes
 * or the level is replaced. Panning with the middle button shares the mouse capture with it, so a
 * gesture must clear its own state before releaseMouse is called. lastTurned_ and lastPivot_ carry
 * over from one rotation to the next.
 */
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
#include "PlanViewShared.h"
#include "ScenePick.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
#include "Wall.h"

using namespace planview;

namespace {

// The frame's and the view's commands, by id.
struct CommandEntry {
    int id;
    std::function<void(CEditGLView&)> run;
    std::function<CommandState(const CEditGLView&)> state;
};

// The entry is disabled while its mode is already on; `showsCheck` decides whether it is also
// ticked then.
CommandEntry modeCommand(int id, EditMode mode, bool showsCheck) {
    return {id, [mode](CEditGLView& v) { v.setMode(mode); },
            [mode, showsCheck](const CEditGLView& v) {
                return CommandState{v.mode() != mode, showsCheck && v.mode() == mode};
            }};
}

// The tick compares doubles exactly, which holds because the same constant was stored by `run`; a
// grid size set to some other value ticks none of these entries.
CommandEntry gridCommand(int id, double size) {
    return {id, [size](CEditGLView& v) { v.setGridSize(size); },
            [size](const CEditGLView& v) {
                return CommandState{true, v.gridSize() == size};
            }};
}

}  // namespace

namespace {
// The result points into `commands`, so it is valid only as long as the caller keeps that vector
// alive and unchanged.
const CommandEntry* findCommand(const std::vector<CommandEntry>& commands, int id) {
    for (const CommandEntry& c : commands)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

CEditGLView::CEditGLView(CLevelMapDoc& doc) : CGLView(doc, EditorPane::Edit, 0.05f) {
    for (const PlanToolKind& kind : planTools()) tools_.emplace_back(kind.mode, kind.make());
}

// A drag still going is ended through its end(), not just destroyed, while the view's members
// still exist.
CEditGLView::~CEditGLView() {
    endGestures();
}

namespace {
// The entries capture `doc` by reference and work out their state when asked, so a state is that
// of the moment of the call, not of the building of the table.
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
    // The target decoration is looked up anew when the command runs; the state function only tells
    // whether there is one.
    auto insertTransform = [&doc, hasDecoration](int id, CLevelMapDoc::TransformKind kind) {
        return CommandEntry{
            id,
            [&doc, kind](CEditGLView&) { doc.insertTransform(doc.decorationForNewShape(), kind); },
            hasDecoration};
    };
    // One movable node in the selection is enough to enable the turn; the others do not block it.
    auto turnable = [&doc](const CEditGLView&) {
        bool any = false;
        for (const PlacedNode* n : doc.selection().nodes()) any = any || movable(n);
        return CommandState{any, false};
    };
    std::vector<CommandEntry> commands = {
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
        {kAddShape, [&doc](CEditGLView&) { doc.addShapeToDecoration(doc.decorationForNewShape()); },
         hasDecoration},
        insertTransform(kInsertTranslation, CLevelMapDoc::TransformKind::Translation),
        insertTransform(kInsertRotation, CLevelMapDoc::TransformKind::Rotation),
        insertTransform(kInsertAnimatedRotation, CLevelMapDoc::TransformKind::AnimatedRotation),
        insertTransform(kInsertPrecession, CLevelMapDoc::TransformKind::Precession),
    };
    // Choosing a tool of the plan.
    for (const PlanToolKind& kind : planTools())
        commands.push_back(modeCommand(kind.command, kind.mode, kind.showsCheck));
    return commands;
}
}  // namespace

// The state is not consulted here: a command whose entry is disabled still runs when its id
// arrives, so each action has to cope with that itself.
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

// An unlisted mode falls back to the first tool, so the order of planTools() matters and the list
// must not be empty.
PlanTool& CEditGLView::tool() const {
    for (const auto& [mode, tool] : tools_)
        if (mode == mode_) return *tool;
    return *tools_.front().second;  // Select
}

PaneCursor CEditGLView::cursor() const {
    if (panning_) return PaneCursor::Move;
    return tool().cursor();
}

double CEditGLView::SnapToLine(double v) const {
    return plangrid::snapToLine(v, gridSize_);
}

double CEditGLView::SnapToCell(double v) const {
    return plangrid::snapToCell(v, gridSize_);
}

// --- Mouse and keys ------------------------------------------------------------

void CEditGLView::onLeftDown(int x, int y, unsigned modifiers) {
    // A second press during a drag is ignored, since assigning drag_ would destroy the running
    // drag without its end().
    if (drag_ || !doc_.level || !doc_.level->levelGroup) return;
    drag_ = tool().press(*this, x, y, modifiers);
}

void CEditGLView::onMouseMove(int x, int y) {
    if (panning_) {
        const int dx = x - lastMouseX_, dy = y - lastMouseY_;
        lastMouseX_ = x;
        lastMouseY_ = y;
        // The pane is 2 / zoom_ units high and aspect_ times that wide. At a height of 400 pixels
        // and zoom 0.05 a pixel is 2 / 400 / 0.05 = 0.1 units, so moving 10 pixels down adds 1 to
        // panY_, and the picture follows the mouse.
        panX_ -= dx * aspect_ * 2 / float(width_) / zoom_;
        panY_ += dy * 2 / float(height_) / zoom_;
        setStatus(format("Panning enabled: COP = (%f, %f)", panX_, panY_));
        host_.invalidate(pane_);
        return;
    }
    showPointer(x, y);
    if (drag_) drag_->update(x, y);
}

void CEditGLView::onLeftUp(int x, int y) {
    (void)x, (void)y;
    endDrag();
}

void CEditGLView::endDrag() {
    // Out of the view first: the mouse is let go as the gesture ends.
    std::unique_ptr<PlanDrag> drag = std::move(drag_);
    if (drag) drag->end();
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
    // Cleared before releaseMouse, which keeps the capture as long as panning_ is set.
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
            // The drag ends while the selection it may be working on is still there; only then is
            // the selection cleared.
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

void CEditGLView::showPointer(int x, int y) {
    const WorldPoint p = UnprojectPoint(x, y);
    host_.setPointerText(format("x %.2f  z %.2f", p.X, p.Z));
}

void CEditGLView::releaseMouse() {
    // The mouse stays captured while another gesture still holds a button.
    if (!panning_ && !drag_) host_.captureMouse(pane_, false);
}

// Panning is left alone: it goes on until the middle button comes up.
void CEditGLView::endGestures() {
    endDrag();
}

// Unlike endDrag, this destroys the drag without calling its end(). drag_ must be empty before
// releaseMouse, or the mouse would stay captured.
void CEditGLView::dropGestures() {
    if (!drag_) return;
    drag_.reset();
    setStatus("Ready");
    releaseMouse();
}

void CEditGLView::nodeRemoved(const CSGNode* node) {
    if (!node) return;
    if (drag_ && drag_->uses(node)) {
        dropGestures();
        return;
    }
    // The drag goes on, but must let go of its pointer to a node that is leaving.
    if (drag_) drag_->forget(node);
    for (const auto& [n, placement] : lastTurned_)
        if (n == node) {
            // One lost node voids the whole list, as a repeated turn needs exactly the same nodes.
            // The loop must stop here because clearing invalidates its iterators.
            lastTurned_.clear();
            break;
        }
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
    // With a grid of 1 and the middle at (2.4, 3.6), the corner is (2, 4), about 0.57 away, and
    // the cell centre (2.5, 3.5), about 0.14 away, so the cell centre is taken. A tie goes to the
    // corner.
    return distance(corner) <= distance(cell) ? corner : cell;
}

// Choosing the pivot afresh for each turn could make the selection wander. With a grid of 1 and
// the middle at (1, 0.5) the pivot is (1, 1); if the turn brings the middle to (1.5, 1), a new
// choice would give (2, 1).
bool CEditGLView::rotateSelection() {
    // The same nodes as the last turn left them: the same point again.
    bool again = !lastTurned_.empty() && lastTurned_.size() == doc_.selection().size();
    // The equal sizes checked above keep the index into nodes() in range. A node moved since the
    // last turn, or the same nodes in another order, gives a new pivot.
    for (size_t i = 0; again && i < lastTurned_.size(); ++i)
        again = lastTurned_[i].first == doc_.selection().nodes()[i] &&
                NodePlacement::of(*lastTurned_[i].first) == lastTurned_[i].second;
    const plangeometry::Point pivot = again ? lastPivot_ : selectionPivot();
    const bool turned = doc_.rotateSelection(pivot.x, pivot.z);
    // Forgotten even when the document turned nothing, so the next turn then starts from a new
    // pivot.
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
    // Steps become units here: with a grid of 0.5, Shift and an arrow move by 0.1 * 0.5 = 0.05.
    // The snap setting plays no part.
    return doc_.moveSelection(float(stepsX * gridSize_), float(stepsZ * gridSize_), true);
}

bool CEditGLView::zoomToFit(const plangeometry::Bounds& b) {
    if (b.empty) return false;
    // At least a few units across, with a tenth to spare around.
    const double w = std::max(b.maxX - b.minX, 4.0) * 1.1, h = std::max(b.maxZ - b.minZ, 4.0) * 1.1;
    // The tighter direction decides. Bounds 20 wide and 10 deep at aspect 1 give w = 22 and h =
    // 11, so the smaller of 2 / 11 and 2 / 22 is taken, about 0.09.
    const double zoom = std::min(2.0 / h, 2.0 * aspect_ / w);
    // The lower limit wins over the fit: bounds deeper than about 182 units are centred but not
    // shown whole.
    zoom_ = float(std::min(std::max(zoom, 0.01), 1.8));
    panX_ = float(b.centreX());
    // panY_ grows up the pane while z grows down it, hence the sign.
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
    // Decorations and lights count by their place alone, so a decoration's shapes may reach past
    // the fitted area.
    for (DecorationHandle* d : doc_.decorations()) b.add(d->x, d->z);
    for (LightHandle* l : doc_.lights()) b.add(l->x, l->z);
    return zoomToFit(b);
}

bool CEditGLView::zoomToSelection() {
    plangeometry::Bounds b;
    for (const PlacedNode* node : doc_.selection().nodes()) b.add(plangeometry::boundsOf(*node));
    return zoomToFit(b);
}
