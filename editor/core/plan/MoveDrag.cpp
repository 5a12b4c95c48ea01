// Dragging the selection: every selected node but the floor follows the
// pointer (by whole grid steps while snapping); the release makes it a step.
#include <GL/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "LevelGroupNode.h"
#include "PlanGrid.h"
#include "PlanMeasure.h"
#include "PlanTool.h"
#include "PlanViewShared.h"
#include "ValueLimits.h"
#include "Wall.h"
#include "commands/NodePlacement.h"

namespace {

class MoveDrag : public PlanDrag {
public:
    MoveDrag(CEditGLView& view, std::vector<std::pair<PlacedNode*, NodePlacement>> dragged,
             double grabX, double grabZ, PlacedNode* pressed)
        : view_(view),
          dragged_(std::move(dragged)),
          grabX_(grabX),
          grabZ_(grabZ),
          pressed_(pressed) {}

    Kind kind() const override { return Kind::Move; }

    void update(int x, int y) override {
        const CEditGLView::WorldPoint p = view_.UnprojectPoint(x, y);
        double dx = p.X - grabX_, dz = p.Z - grabZ_;
        if (view_.snapToGrid()) {
            dx = plangrid::nearestSteps(dx, view_.gridSize());
            dz = plangrid::nearestSteps(dz, view_.gridSize());
        }
        for (auto& [node, start] : dragged_) {
            NodePlacement to = start;
            to.x = float(limits::kPosition.clamp(start.x + dx));
            to.z = float(limits::kPosition.clamp(start.z + dz));
            to.applyTo(*node);
        }
        sayNearestWall();
        view_.host().invalidate(EditorPane::Edit);
        view_.host().invalidate(EditorPane::Preview);
    }

    void end() override {
        view_.say("Ready");
        view_.releaseMouse();
        CLevelMapDoc& doc = view_.document();
        bool anyMoved = false;
        for (const auto& [node, start] : dragged_)
            anyMoved = anyMoved || NodePlacement::of(*node) != start;
        if (anyMoved) {
            doc.nodesMoved(dragged_);
            view_.host().updateAllViews();
        } else if (pressed_ && doc.selection().size() > 1) {
            // A click on one of several selected nodes selects it alone.
            doc.select(pressed_);
            view_.host().updateAllViews();
        }
    }

    bool uses(const CSGNode* node) const override {
        for (const auto& [n, start] : dragged_)
            if (n == node) return true;
        return false;
    }

    void forget(const CSGNode* node) override {
        if (node == pressed_) pressed_ = nullptr;
    }

    // The way to the nearest wall, while there is one.
    void draw() const override {
        if (!nearest_.found) return;
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x3333);
        glColor3f(0.85f, 0.1f, 0.6f);
        glBegin(GL_LINES);
        glVertex3f(float(nearest_.gap.from.x), 2, float(nearest_.gap.from.z));
        glVertex3f(float(nearest_.gap.to.x), 2, float(nearest_.gap.to.z));
        glEnd();
        glPopAttrib();
    }

private:
    // How far the dragged nodes' edges stand from the nearest wall of the
    // playing field that is not dragged, in the status bar.
    void sayNearestWall() {
        const CLevelMapDoc& doc = view_.document();
        std::vector<const Wall*> walls;
        if (doc.level && doc.level->levelGroup)
            for (const auto& child : doc.level->levelGroup->children)
                if (auto* wall = dynamic_cast<const Wall*>(child.get())) walls.push_back(wall);
        std::vector<const PlacedNode*> moving;
        for (const auto& [node, start] : dragged_) {
            // A decoration's shape lies in the decoration's own frame.
            auto* wall = dynamic_cast<const Wall*>(node);
            if (!wall || std::find(walls.begin(), walls.end(), wall) != walls.end())
                moving.push_back(node);
        }
        nearest_ = planmeasure::nearestWall(moving, walls);
        const std::string gap = planmeasure::describe(nearest_);
        view_.say(gap.empty() ? "Dragging..." : "Dragging... " + gap);
    }

    CEditGLView& view_;
    // The nodes moved with where each was; the pointer's place is kept in
    // double so that a drag of no whole step puts them back exactly.
    std::vector<std::pair<PlacedNode*, NodePlacement>> dragged_;
    double grabX_, grabZ_;
    PlacedNode* pressed_;
    planmeasure::Nearest nearest_;
};

}  // namespace

std::unique_ptr<PlanDrag> makeMoveDrag(CEditGLView& view, int x, int y, PlacedNode* pressed) {
    std::vector<std::pair<PlacedNode*, NodePlacement>> dragged;
    for (PlacedNode* node : view.document().selection().nodes())
        if (planview::movable(node)) dragged.push_back({node, NodePlacement::of(*node)});
    if (dragged.empty()) return nullptr;
    const CEditGLView::WorldPoint p = view.UnprojectPoint(x, y);
    view.say("Dragging...");
    view.holdMouse();
    return std::make_unique<MoveDrag>(view, std::move(dragged), p.X, p.Z, pressed);
}
