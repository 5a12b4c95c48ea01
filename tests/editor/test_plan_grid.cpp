// The plan view's grid arithmetic: wall corners on grid lines, items on cell
// centres, drags in whole grid steps, walls at least one step wide.

#include <gtest/gtest.h>

#include "PlanGrid.h"

namespace {

// The nearest line; a point on a line stays, half way goes up.
TEST(PlanGrid, SnapToLine) {
    const struct {
        double v;
        int g;
        double line;
    } cases[] = {
        {0.3, 1, 0},   {-0.3, 1, 0}, {0, 1, 0},   {1, 1, 1},     {-1, 1, -1},
        {-1.5, 1, -1}, {2.2, 1, 2},  {2.9, 1, 3}, {-2.6, 1, -3}, {0.5, 1, 1},
        {0.3, 2, 0},   {1.1, 2, 2},  {4, 2, 4},   {-3, 2, -2},   {-3.2, 2, -4},
        {7, 5, 5},     {8, 5, 10},   {-7, 5, -5}, {12, 10, 10},  {-16, 10, -20},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(plangrid::snapToLine(c.v, c.g), c.line) << c.v << " at g = " << c.g;
}

TEST(PlanGrid, SnapToCell) {
    const struct {
        double v;
        int g;
        double centre;
    } cases[] = {
        {3.1, 2, 3}, {-0.5, 2, -1}, {0, 2, 1},   {0.2, 1, 0.5},  {-0.2, 1, -0.5},
        {4, 2, 5},   {-4, 2, -5},   {7, 5, 7.5}, {-12, 10, -15},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(plangrid::snapToCell(c.v, c.g), c.centre) << c.v << " at g = " << c.g;
}

TEST(PlanGrid, DragsMoveByTheNearestWholeNumberOfSteps) {
    // A wall grabbed at 0.2 with its centre at 0.5 (offset 0.3).
    const struct {
        double pointer;
        int g;
        double node;
    } cases[] = {
        {0.6, 1, 0.5},    // 0.4 units: no move
        {1.6, 1, 1.5},    // 1.4 units: one step
        {2.19, 1, 2.5},   // 1.99 units: two steps
        {-0.7, 1, -0.5},  // -0.9: one step back
        {-0.2, 1, 0.5},   // -0.4: no move
        {3.0, 2, 2.5},    // 2.8 at g = 2: one step of 2
        {3.4, 2, 4.5},    // 3.2 at g = 2: two steps of 2
    };
    for (const auto& c : cases)
        EXPECT_NEAR(plangrid::dragStep(c.pointer, 0.2, 0.3, c.g), c.node, 1e-12) << c.pointer;
}

TEST(PlanGrid, WallsAreAtLeastOneStep) {
    const struct {
        float start, corner;
        int g;
        double extent, centre;
    } cases[] = {
        {2, 5, 1, 3, 3.5},     // dragged out 3: from corner to corner
        {2, -1, 1, 3, 0.5},    // backwards too
        {2, 2.4f, 1, 1, 2.5},  // shorter than a step: one step towards +
        {2, 1.6f, 1, 1, 2.5},  // even when dragged towards -
        {0, 1, 2, 2, 1},       // at g = 2
        {0, 0, 1, 1, 0.5},     // no drag at all
    };
    for (const auto& c : cases) {
        const plangrid::Span s = plangrid::wallSpan(c.start, c.corner, c.g);
        EXPECT_FLOAT_EQ(float(s.extent), float(c.extent)) << c.start << " to " << c.corner;
        EXPECT_FLOAT_EQ(float(s.centre), float(c.centre)) << c.start << " to " << c.corner;
    }
}

}  // namespace
