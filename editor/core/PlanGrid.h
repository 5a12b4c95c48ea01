#pragma once

// Grid arithmetic of the plan view; g is the grid spacing in world units.
// Computed in double precision, "trunc" rounding toward zero.
namespace plangrid {

// A grid line: for v >= 0 the next line above v (a point on a line moves up
// one line, 0 goes to g), for v < 0 the nearest line at or above v. Wall
// corners snap to it.
double snapToLine(double v, int g);

// The centre of the grid cell that holds v (0 gives g/2). Inserted items
// snap to it.
double snapToCell(double v, int g);

// Where a dragged node goes: from where it was grabbed it moves in whole grid
// steps towards the pointer at `pointer` (not onto the grid). `grab` is the
// pointer where the drag began, `offset` the node's position minus `grab`.
double dragStep(double pointer, double grab, double offset, int g);

// `d` as a whole number of grid steps, the nearest one (a half step rounds
// away from zero).
double nearestSteps(double d, int g);

// A wall dragged out from corner `start` to `corner` along one axis: its
// extent and centre, at least one grid step, growing from `start` towards +
// while the drag is shorter than that.
struct Span {
    double extent, centre;
};
Span wallSpan(float start, float corner, int g);

}  // namespace plangrid
