#pragma once

// The grid under the editor's plan view (and the level tool's plan render),
// in plan coordinates: world x to the right, world -z up. g is the spacing
// in world units.

// The grid line a wall corner snaps to: for v >= 0 the next line above v (a
// point on a line moves up one line, 0 goes to g), for v < 0 the nearest
// line at or above v. Computed in double precision.
double gridLineAbove(double v, int g);

// Draws the grid lines that cover a pane of the given aspect showing plan
// point (panX, panY) at its centre and 2 / zoom units from bottom to top:
// grey 0.3 on the axes, 0.55 on the other multiples of 5, 0.7 elsewhere. The
// lines lie over whatever was drawn (no depth test); matrices, enables and
// the current colour are left as they were.
void drawPlanGrid(float aspect, float zoom, float panX, float panY, int g);
