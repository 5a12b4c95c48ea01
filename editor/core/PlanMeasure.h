#pragma once

#include <string>
#include <vector>

#include "PlanGeometry.h"

class PlacedNode;
class Wall;

// Distances in the plan: the Measure tool's line and, while the selection is
// dragged, how far it stands from the nearest wall.
namespace planmeasure {

// The line from `a` to `b`: its length, its angle in degrees the way a wall's
// angle turns (0 along +x, 90 towards -z, the top of the plan; in
// (-180, 180]), and its run along x and z.
struct Line {
    double length = 0, angle = 0, dx = 0, dz = 0;
};
Line measure(plangeometry::Point a, plangeometry::Point b);
// "Distance 5.00  angle 36.87°  (x 4.00, z -3.00)".
std::string describe(const Line& line);

// The outline of a node in the plan: a wall's four corners turned with it,
// any other node's bounds (plangeometry::boundsOf) as a rectangle.
std::vector<plangeometry::Point> outlineOf(const PlacedNode& node);

// The shortest way between two convex outlines (0 when they touch or
// overlap), from a point of the first to a point of the second.
struct Gap {
    double distance = 0;
    plangeometry::Point from, to;
};
Gap between(const std::vector<plangeometry::Point>& a, const std::vector<plangeometry::Point>& b);

// The nearest of `walls` to any of `moving` (walls among `moving` left out);
// found is false when there is none.
struct Nearest {
    bool found = false;
    Gap gap;
    const Wall* wall = nullptr;
};
Nearest nearestWall(const std::vector<const PlacedNode*>& moving,
                    const std::vector<const Wall*>& walls);
// "1.50 to the nearest wall", or empty without one.
std::string describe(const Nearest& nearest);

}  // namespace planmeasure
