#pragma once

// The editor's plan view (and the level tool's plan render of it): the
// playing field from above as outlines on a grid. A world point (x, y, z)
// lands at plan point (x, -z): world x to the right, world z down the pane.
// g is the grid spacing in world units.

// Outlines of both faces, depth test, flat shading, no lighting or culling.
void setPlanRenderState();

// Projection ortho(-aspect, aspect, -1, 1, -100, 100) and the model-view
// scale(zoom, zoom, 1) . translate(-panX, -panY, 0) . a quarter turn about x,
// so that the pane's centre shows plan point (panX, panY).
void loadPlanCamera(float aspect, float zoom, float panX, float panY);

// The first grid line the grid draws from an edge of the pane at v: for
// v >= 0 the next line above v, for v < 0 the nearest line at or above v.
// Computed in double precision.
double gridLineAbove(double v, double g);

// Draws the grid lines that cover a pane of the given aspect showing plan
// point (panX, panY) at its centre and 2 / zoom units from bottom to top:
// grey 0.3 on the axes, 0.55 on the other multiples of 5, 0.7 elsewhere. The
// lines lie over whatever was drawn (no depth test); matrices, enables and
// the current colour are left as they were.
void drawPlanGrid(float aspect, float zoom, float panX, float panY, double g);
