// Distances in the plan: the Measure tool's line (length and angle, snapped
// like a wall dragged out, the level untouched) and, while the selection is
// dragged, the gap from its edges to the nearest wall.

#include <gtest/gtest.h>

#include <cmath>

#include "PlanMeasure.h"
#include "PlanTestSupport.h"
#include "plan/PlanTool.h"

namespace {

using plangeometry::Point;

TEST(PlanMeasure, LineLengthAndAngleTurnAsAWallsAngle) {
    const struct {
        Point a, b;
        double length, angle;
    } cases[] = {
        {{0, 0}, {4, -3}, 5, 36.8699},  // towards the top of the plan: positive
        {{1, 1}, {1, 3}, 2, -90},
        {{2, 0}, {-1, 0}, 3, 180},
        {{0, 0}, {0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        const planmeasure::Line line = planmeasure::measure(c.a, c.b);
        EXPECT_NEAR(line.length, c.length, 1e-9);
        EXPECT_NEAR(line.angle, c.angle, 1e-4);
        EXPECT_DOUBLE_EQ(line.dx, c.b.x - c.a.x);
        EXPECT_DOUBLE_EQ(line.dz, c.b.z - c.a.z);
    }
    EXPECT_EQ(planmeasure::describe(planmeasure::measure({0, 0}, {4, -3})),
              "Distance 5.00  angle 36.87\xC2\xB0  (x 4.00, z -3.00)");
}

TEST(PlanMeasure, GapBetweenOutlinesIsZeroWhenTheyTouchOrOverlap) {
    auto square = [](double x, double z, double half) {
        return std::vector<Point>{
            {x - half, z - half}, {x + half, z - half}, {x + half, z + half}, {x - half, z + half}};
    };
    const double r = std::sqrt(2.0);
    // A square turned a quarter of a right angle: its corner (3 - r, 0)
    // points at the first square's right side.
    const std::vector<Point> diamond = {{3, -r}, {3 + r, 0}, {3, r}, {3 - r, 0}};
    const struct {
        const char* name;
        std::vector<Point> a, b;
        double distance;
    } cases[] = {
        {"apart along x", square(0, 0, 1), square(4, 0, 1), 2},
        {"apart on a slant", square(0, 0, 1), square(4, 5, 1), std::hypot(2, 3)},
        {"corner to side", square(0, 0, 1), diamond, 2 - r},
        {"touching sides", square(0, 0, 1), square(2, 0, 1), 0},
        {"overlapping", square(0, 0, 1), square(1, 1, 1), 0},
        {"one inside the other", square(0, 0, 3), square(0.5, 0, 1), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const planmeasure::Gap ab = planmeasure::between(c.a, c.b);
        EXPECT_NEAR(ab.distance, c.distance, 1e-9);
        EXPECT_NEAR(std::hypot(ab.to.x - ab.from.x, ab.to.z - ab.from.z), c.distance, 1e-9);
        EXPECT_NEAR(planmeasure::between(c.b, c.a).distance, c.distance, 1e-9);
    }
}

TEST_F(PlanViewTest, MeasureDragSaysTheSnappedLineAndLeavesTheLevelAlone) {
    addWall(-5, -5, 1, 1);
    doc.history().markSaved();
    const std::string before = doc.levelText();
    plan->onCommand(view_command::kMeasureMode);
    EXPECT_TRUE(plan->commandState(view_command::kMeasureMode)->checked);
    const struct {
        bool snap;
        float toX, toZ;
        const char* said;
    } cases[] = {
        {true, 4.2f, -2.9f, "Distance 5.00  angle 53.13\xC2\xB0  (x 3.00, z -4.00)"},
        {false, 1.5f, 1.0f, "Distance 0.50  angle 0.00\xC2\xB0  (x 0.50, z 0.00)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        plan->setSnapToGrid(c.snap);
        press(1, 1);
        EXPECT_TRUE(host.captured[EditorPane::Edit]);
        move(c.toX, c.toZ);
        EXPECT_EQ(host.status(), c.said);
        plan->draw();
        release(c.toX, c.toZ);
        EXPECT_FALSE(host.captured[EditorPane::Edit]);
        EXPECT_EQ(host.status(), c.said);  // the last measure stays said
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.levelText(), before);
}

TEST_F(PlanViewTest, DraggingTheSelectionSaysItsGapToTheNearestWall) {
    // Clear of the start marker at the origin.
    addWall(0, 4, 2, 2);      // x -1 to 1
    addWall(5, 4, 2, 2);      // x 4 to 6
    addWall(0.5f, -2, 1, 1);  // z -2.5 to -1.5, above
    plan->setSnapToGrid(true);
    press(0, 4);  // selects the first
    release(0, 4);
    press(0, 4);
    const struct {
        float x, z;
        const char* said;
    } steps[] = {
        {1, 4, "Dragging... 2.00 to the nearest wall"},
        {-1, 1, "Dragging... 1.50 to the nearest wall"},  // up to z 0, under the third
        {2, 4, "Dragging... 1.00 to the nearest wall"},
        {3, 4, "Dragging... 0.00 to the nearest wall"},  // touching
    };
    for (const auto& s : steps) {
        move(s.x, s.z);
        EXPECT_EQ(host.status(), s.said);
        plan->draw();
    }
    release(3, 4);
    EXPECT_EQ(host.status(), "Ready");
}

}  // namespace
