// A wall dragged out with the Create Wall tool: it is in the level from the
// press on, spans the grid points from the press to the pointer, and becomes
// a step at the release (a click without a move leaves no wall and no step).
#include <memory>

#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "LevelGroupNode.h"
#include "PlanGrid.h"
#include "PlanTool.h"
#include "PlanViewShared.h"
#include "Wall.h"

namespace {

class WallDrag : public PlanDrag {
public:
    WallDrag(CEditGLView& view, Wall& wall, float startX, float startZ)
        : view_(view), wall_(wall), startX_(startX), startZ_(startZ) {}

    Kind kind() const override { return Kind::Wall; }

    void update(int x, int y) override {
        const CEditGLView::WorldPoint p = view_.gridPoint(x, y, false);
        const plangrid::Span across = plangrid::wallSpan(startX_, p.X, view_.gridSize());
        const plangrid::Span along = plangrid::wallSpan(startZ_, p.Z, view_.gridSize());
        wall_.setGeometry(float(across.centre), float(along.centre), float(across.extent),
                          float(along.extent));
        view_.host().updateAllViews();
    }

    void end() override {
        view_.releaseMouse();
        // A click without a move made no wall: nothing changed, no step.
        if (wall_.width == 0 || wall_.depth == 0) {
            view_.document().discardWall(&wall_);
            view_.host().updateAllViews();
        } else {
            view_.document().wallCreated(&wall_);
        }
    }

    bool uses(const CSGNode* node) const override { return node == &wall_; }

private:
    CEditGLView& view_;
    Wall& wall_;
    float startX_, startZ_;
};

}  // namespace

std::unique_ptr<PlanDrag> makeWallDrag(CEditGLView& view, int x, int y) {
    const CEditGLView::WorldPoint p = view.gridPoint(x, y, false);
    CLevelMapDoc& doc = view.document();
    CSGGroup& field = *doc.level->levelGroup;
    auto* wall = static_cast<Wall*>(doc.insertChild(field, unsigned(field.children.size()),
                                                    std::make_unique<Wall>(p.X, p.Z, 0.0f, 0.0f)));
    doc.select(wall);
    view.say(planview::format("Creazione WALL: start creation point = (%f, %f)", p.X, p.Z));
    view.holdMouse();
    return std::make_unique<WallDrag>(view, *wall, p.X, p.Z);
}
