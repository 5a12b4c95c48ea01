#pragma once

// Grid arithmetic of the plan view; g is the grid spacing in world units.
// Computed in double precision, "trunc" rounding toward zero.
namespace plangrid {

// The grid line nearest v (a point on a line stays on it; half way between
// two lines goes to the one above). Wall corners snap to it.
double snapToLine(double v, double g);

// The centre of the grid cell that holds v (0 gives g/2). Inserted items
// snap to it.
double snapToCell(double v, double g);

// Where a dragged node goes: it moves by the whole number of grid steps
// nearest to how far the pointer went (so a node on the grid stays on it; a
// node off the grid keeps its distance to it). `grab` is the pointer where
// the drag began, `offset` the node's position minus `grab`.
double dragStep(double pointer, double grab, double offset, double g);

// `d` as a whole number of grid steps, the nearest one (a half step rounds
// away from zero).
double nearestSteps(double d, double g);

// A wall dragged out from corner `start` to `corner` along one axis: its
// extent and centre, at least one grid step, growing from `start` towards +
// while the drag is shorter than that.
struct Span {
    double extent, centre;
};
Span wallSpan(float start, float corner, double g);

}  // namespace plangrid
