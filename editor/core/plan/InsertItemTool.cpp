// The Special item tool: a click puts a special item in the middle of the
// grid cell under the pointer, as one step, and goes back to Select.
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "PlanTool.h"
#include "PlanViewShared.h"

namespace {

class InsertItemTool : public PlanTool {
public:
    std::unique_ptr<PlanDrag> press(CEditGLView& view, int x, int y, unsigned) override {
        const CEditGLView::WorldPoint p = view.gridPoint(x, y, true);
        view.setMode(EditMode::Select);
        view.document().insertItem(p.X, p.Z);
        view.say(planview::format("Item inserted on position = (%f, %f)", p.X, p.Z));
        return nullptr;
    }
    PaneCursor cursor() const override { return PaneCursor::ItemInsert; }
};

}  // namespace

std::unique_ptr<PlanTool> makeInsertItemTool() {
    return std::make_unique<InsertItemTool>();
}
