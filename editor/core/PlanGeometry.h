#pragma once

#include <array>
#include <vector>

#include "Matrix4.h"

class CSGGroup;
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

// A wall of a decoration group and the matrix that takes the wall's own
// coordinates to the level's: every transform before it in its group and in
// the groups around it, as a group draws them, animations at a given time.
struct PlacedShape {
    const Wall* wall = nullptr;
    Matrix4 toLevel;
};

// The ring a precession's turning axis sweeps: the tip of the axis at the
// reach of the shapes that follow it (their corner farthest from the
// precession's origin; 1 without any), in the frame `toLevel` of the
// precession's parent.
struct PrecessionRing {
    Matrix4 toLevel;
    double reach = 1, declinationDeg = 0;
};

// The walls of a decoration group (at any depth) with their matrices, and
// the rings of its precessions, at `time`.
struct DecorationShapes {
    std::vector<PlacedShape> shapes;
    std::vector<PrecessionRing> rings;
};
DecorationShapes decorationShapes(const CSGGroup& group, float time);

// A wall's box (its height up from its base) through `toLevel`, seen from
// above: the outline of its eight corners on the floor plane, the convex
// hull counter-clockwise in (x, z). A wall stood on edge shows as the strip
// it covers, not its footprint.
std::vector<Point> shapeOutline(const Wall& wall, const Matrix4& toLevel);

// Whether `toLevel` keeps the vertical vertical: a wall through it shows in
// the plan as its top face (turned, moved and scaled only in x and z).
bool keepsUpright(const Matrix4& toLevel);

// `count` points of a ring in the level, seen from above, in order round it.
std::vector<Point> ringPoints(const PrecessionRing& ring, int count = 48);

}  // namespace plangeometry
