// The Create Wall tool: a press starts a wall dragged out on the grid.
#include "PlanTool.h"

namespace {

class CreateWallTool : public PlanTool {
public:
    std::unique_ptr<PlanDrag> press(CEditGLView& view, int x, int y, unsigned) override {
        return makeWallDrag(view, x, y);
    }
    PaneCursor cursor() const override { return PaneCursor::Cross; }
};

}  // namespace

std::unique_ptr<PlanTool> makeCreateWallTool() {
    return std::make_unique<CreateWallTool>();
}
