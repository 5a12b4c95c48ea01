// The Select tool: a click selects one node (Shift+click adds or removes
// one), a press on a node drags the selection, a press on the floor or on
// nothing draws a rubber band, a press on a handle of the one selected wall
// resizes it. With Alt, or on a double click, a decoration's shape is taken
// on its own.
#include <cstdlib>
#include <string>

#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "NodeHandle.h"
#include "PlanTool.h"
#include "PlanViewShared.h"
#include "Wall.h"

namespace {

class SelectTool : public PlanTool {
public:
    std::unique_ptr<PlanDrag> press(CEditGLView& view, int x, int y, unsigned modifiers) override {
        CLevelMapDoc& doc = view.document();
        // A handle of the one selected wall resizes it.
        const std::vector<std::pair<int, int>> handles = view.wallHandles();
        for (size_t i = 0; i < handles.size(); ++i) {
            if (std::abs(handles[i].first - x) <= planview::kHandleReach &&
                std::abs(handles[i].second - y) <= planview::kHandleReach) {
                auto* wall = dynamic_cast<Wall*>(doc.selectedNode());
                return wall ? makeResizeDrag(view, *wall, int(i)) : nullptr;
            }
        }
        std::string path;
        // With Alt, or on a double click, a decoration's shape under the
        // pointer is taken on its own (its mark still takes the decoration).
        const bool shapes = modifiers & (kAltHeld | kDoubleClick);
        PlacedNode* node = shapes ? view.pickNode(x, y, PLAN_VIEW_TIME, &path, true) : nullptr;
        if (!dynamic_cast<Wall*>(node)) {
            path.clear();
            node = view.handleAt(x, y);
            if (!node) node = view.pickNode(x, y, PLAN_VIEW_TIME, &path);
        }
        const bool shift = modifiers & kShiftHeld;
        if (planview::movable(node)) {
            std::unique_ptr<PlanDrag> drag;
            if (shift) {
                doc.toggleSelected(node);
                if (node->isSelected) view.say(path);
            } else {
                PlacedNode* pressed = nullptr;
                if (!node->isSelected) {
                    doc.select(node);
                    view.say(path);
                } else {
                    pressed = node;
                }
                drag = makeMoveDrag(view, x, y, pressed);
            }
            view.host().updateAllViews();
            return drag;
        }
        // The floor or nothing: a rubber band once the pointer moves; a
        // click selects what was under it.
        return makeBandDrag(view, x, y, shift, node, path);
    }
};

}  // namespace

std::unique_ptr<PlanTool> makeSelectTool() {
    return std::make_unique<SelectTool>();
}
