// The Decoration and Light tools: a click puts a decoration (a group with a
// translation and one wall) or a light at the grid point under the pointer,
// as one step, and goes back to Select.
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "PlanTool.h"
#include "PlanViewShared.h"

namespace {

class InsertHandleTool : public PlanTool {
public:
    explicit InsertHandleTool(bool light) : light_(light) {}
    std::unique_ptr<PlanDrag> press(CEditGLView& view, int x, int y, unsigned) override {
        const CEditGLView::WorldPoint p = view.gridPoint(x, y, false);
        view.setMode(EditMode::Select);
        CLevelMapDoc& doc = view.document();
        const bool inserted = light_ ? doc.insertLight(p.X, p.Z) != nullptr
                                     : doc.insertDecoration(p.X, p.Z) != nullptr;
        if (inserted)
            view.say(planview::format(
                light_ ? "Light inserted at (%f, %f)" : "Decoration inserted at (%f, %f)", p.X,
                p.Z));
        return nullptr;
    }
    PaneCursor cursor() const override { return PaneCursor::ItemInsert; }

private:
    bool light_;
};

}  // namespace

std::unique_ptr<PlanTool> makeInsertDecorationTool() {
    return std::make_unique<InsertHandleTool>(false);
}

std::unique_ptr<PlanTool> makeInsertLightTool() {
    return std::make_unique<InsertHandleTool>(true);
}
