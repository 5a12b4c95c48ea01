// The rubber band: from a press on the floor or on nothing, the walls,
// items, decorations and lights inside it become the selection as it grows; a click
// without a move selects the floor pressed, or nothing.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "ForEachNode.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "PlanTool.h"
#include "PlanViewShared.h"
#include "Wall.h"

namespace {

class BandDrag : public PlanDrag {
public:
    BandDrag(CEditGLView& view, int x, int y, bool adds, PlacedNode* floor, std::string path)
        : view_(view),
          pressX_(x),
          pressY_(y),
          x_(x),
          y_(y),
          adds_(adds),
          base_(adds ? view.document().selection().nodes() : std::vector<PlacedNode*>{}),
          floor_(floor),
          path_(std::move(path)) {}

    Kind kind() const override { return Kind::Band; }
    bool shown() const override { return shown_; }

    void update(int x, int y) override {
        x_ = x;
        y_ = y;
        if (!shown_ && std::abs(x - pressX_) <= planview::kBandThreshold &&
            std::abs(y - pressY_) <= planview::kBandThreshold)
            return;
        shown_ = true;
        CLevelMapDoc& doc = view_.document();
        const CEditGLView::WorldPoint a = view_.UnprojectPoint(pressX_, pressY_),
                                      b = view_.UnprojectPoint(x, y);
        plangeometry::Bounds band;
        band.add(a.X, a.Z);
        band.add(b.X, b.Z);
        std::vector<PlacedNode*> inside = base_;
        forEachNode(*doc.level->levelGroup, [&](CSGNode& child) {
            auto* node = dynamic_cast<PlacedNode*>(&child);
            if (!node || !(dynamic_cast<Wall*>(node) || dynamic_cast<Item*>(node))) return;
            if (band.contains(plangeometry::boundsOf(*node))) inside.push_back(node);
        });
        // Decorations and lights by their place; a light inside a
        // decoration goes with its decoration.
        auto byPlace = [&](NodeHandle* h) {
            plangeometry::Bounds at;
            at.add(h->x, h->z);
            if (band.contains(at)) inside.push_back(h);
        };
        for (DecorationHandle* h : doc.decorations()) byPlace(h);
        for (LightHandle* h : doc.lights())
            if (!doc.decorationOf(h->target())) byPlace(h);
        doc.setSelection(inside);
        view_.host().invalidate(EditorPane::Edit);
    }

    void end() override {
        view_.releaseMouse();
        // A click: the floor when it was under the pointer, else nothing;
        // with Shift the selection stays.
        if (!shown_ && !adds_) {
            if (floor_ && !floor_->isSelected) view_.say(path_);
            view_.document().select(floor_);
        }
        view_.host().updateAllViews();
    }

    bool uses(const CSGNode* node) const override { return node == floor_; }

    void forget(const CSGNode* node) override {
        base_.erase(std::remove(base_.begin(), base_.end(), node), base_.end());
    }

    void draw() const override {
        if (!shown_) return;
        const CEditGLView::WorldPoint a = view_.UnprojectPoint(pressX_, pressY_),
                                      b = view_.UnprojectPoint(x_, y_);
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x0F0F);
        glColor3f(0.1f, 0.3f, 0.9f);
        glBegin(GL_LINE_LOOP);
        glVertex3f(a.X, 2, a.Z);
        glVertex3f(b.X, 2, a.Z);
        glVertex3f(b.X, 2, b.Z);
        glVertex3f(a.X, 2, b.Z);
        glEnd();
        glPopAttrib();
    }

private:
    CEditGLView& view_;
    int pressX_, pressY_;  // its window corners
    int x_, y_;
    bool shown_ = false;  // once the pointer moved a few pixels
    bool adds_;
    std::vector<PlacedNode*> base_;  // the selection it adds to
    PlacedNode* floor_;
    std::string path_;  // the floor's pick path, said if the click selects it
};

}  // namespace

std::unique_ptr<PlanDrag> makeBandDrag(CEditGLView& view, int x, int y, bool adds,
                                       PlacedNode* floor, std::string path) {
    auto band = std::make_unique<BandDrag>(view, x, y, adds, floor, std::move(path));
    view.holdMouse();
    return band;
}
