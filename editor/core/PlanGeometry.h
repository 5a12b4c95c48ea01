#pragma once

#include <array>

class PlacedNode;
class Wall;

// Where the level's nodes lie on the floor plane (x, z), as the plan view
// shows them: what a rubber band encloses, what zooming to fit shows, the
// point a turn goes about.
namespace plangeometry {

struct Point {
    double x = 0, z = 0;
};

// A rectangle along the axes; empty until a point is added.
struct Bounds {
    double minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool empty = true;

    void add(double x, double z);
    void add(const Bounds& b);
    double centreX() const { return (minX + maxX) / 2; }
    double centreZ() const { return (minZ + maxZ) / 2; }
    bool contains(const Bounds& b) const;
};

// A wall's four corners, turned with it.
std::array<Point, 4> wallCorners(const Wall& wall);

// What a node covers in the plan: a wall's corners, an item's cube (one unit
// wide), the start marker's disk, the floor's rectangle.
Bounds boundsOf(const PlacedNode& node);

}  // namespace plangeometry
