// The Measure tool: a drag from one grid point to another (snapped as a wall
// is dragged out) shows the line in the plan and its length and angle in the
// status bar; the level is not changed. The last measure stays said after the
// release.
#include <GL/gl.h>

#include "CEditGLView.h"
#include "PlanMeasure.h"
#include "PlanTool.h"

namespace {

class MeasureDrag : public PlanDrag {
public:
    MeasureDrag(CEditGLView& view, CEditGLView::WorldPoint start)
        : view_(view), start_(start), end_(start) {}

    Kind kind() const override { return Kind::Measure; }

    void update(int x, int y) override {
        end_ = view_.gridPoint(x, y, false);
        view_.say(planmeasure::describe(line()));
        view_.host().invalidate(EditorPane::Edit);
    }

    void end() override {
        view_.releaseMouse();
        view_.host().invalidate(EditorPane::Edit);
    }

    bool uses(const CSGNode*) const override { return false; }

    void draw() const override {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glColor3f(0.85f, 0.1f, 0.6f);
        glLineWidth(2);
        glBegin(GL_LINES);
        glVertex3f(start_.X, 2, start_.Z);
        glVertex3f(end_.X, 2, end_.Z);
        glEnd();
        glPointSize(6);
        glBegin(GL_POINTS);
        glVertex3f(start_.X, 2, start_.Z);
        glVertex3f(end_.X, 2, end_.Z);
        glEnd();
        glPopAttrib();
    }

    planmeasure::Line line() const {
        return planmeasure::measure({start_.X, start_.Z}, {end_.X, end_.Z});
    }

private:
    CEditGLView& view_;
    CEditGLView::WorldPoint start_, end_;
};

class MeasureTool : public PlanTool {
public:
    std::unique_ptr<PlanDrag> press(CEditGLView& view, int x, int y, unsigned) override {
        auto drag = std::make_unique<MeasureDrag>(view, view.gridPoint(x, y, false));
        view.say(planmeasure::describe(drag->line()));
        view.holdMouse();
        return drag;
    }
    PaneCursor cursor() const override { return PaneCursor::Cross; }
};

}  // namespace

std::unique_ptr<PlanTool> makeMeasureTool() {
    return std::make_unique<MeasureTool>();
}
