// Resizing a wall by one of its handles: the side dragged follows the
// pointer, the other stays; the release makes it a step.
#include <algorithm>
#include <cmath>

#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "PlanGrid.h"
#include "PlanTool.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "commands/NodePlacement.h"

namespace {

class ResizeDrag : public PlanDrag {
public:
    ResizeDrag(CEditGLView& view, Wall& wall, int sideU, int sideV)
        : view_(view), wall_(wall), start_(NodePlacement::of(wall)), sideU_(sideU), sideV_(sideV) {}

    Kind kind() const override { return Kind::Resize; }

    void update(int x, int y) override {
        const CEditGLView::WorldPoint p = view_.UnprojectPoint(x, y);
        const NodePlacement& s = start_;
        const bool snap = view_.snapToGrid();
        const double grid = view_.gridSize();
        const double a = s.angle * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), sn = std::sin(a);
        // The pointer in the wall's own frame (u across its width, v across
        // its depth), from its centre as it was.
        const double px = p.X - s.x, pz = p.Z - s.z;
        const double u = px * c - pz * sn, v = px * sn + pz * c;
        const double least = snap ? grid : limits::kWallSize.low;
        // Along one axis: the side dragged follows the pointer, the other stays.
        auto side = [&](int dragged, double extent, double pointer, double& centre) {
            if (dragged == 0) {
                centre = 0;
                return extent;
            }
            const double fixed = -dragged * extent / 2;
            double next = dragged * (pointer - fixed);
            if (snap) next = plangrid::nearestSteps(next, grid);
            next = std::min(std::max(next, least), limits::kWallSize.high);
            centre = fixed + dragged * next / 2;
            return next;
        };
        double cu = 0, cv = 0;
        const double width = side(sideU_, s.width, u, cu);
        const double depth = side(sideV_, s.depth, v, cv);
        wall_.width = float(width);
        wall_.depth = float(depth);
        wall_.x = float(s.x + cu * c + cv * sn);
        wall_.z = float(s.z - cu * sn + cv * c);
        view_.host().updateAllViews();
    }

    void end() override {
        view_.say("Ready");
        view_.releaseMouse();
        view_.document().wallResized(&wall_, start_);
        view_.host().updateAllViews();
    }

    bool uses(const CSGNode* node) const override { return node == &wall_; }

private:
    CEditGLView& view_;
    Wall& wall_;
    NodePlacement start_;  // the wall as it was
    int sideU_, sideV_;    // the side dragged: -1, 0 or 1 across its width and its depth
};

}  // namespace

std::unique_ptr<PlanDrag> makeResizeDrag(CEditGLView& view, Wall& wall, int handle) {
    const auto& side = CEditGLView::handleSides()[size_t(handle)];
    auto drag = std::make_unique<ResizeDrag>(view, wall, side.first, side.second);
    view.say("Resizing...");
    view.holdMouse();
    return drag;
}
