#include "PlanGeometry.h"

#include <algorithm>
#include <cmath>

#include "Item.h"
#include "LevelFloor.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

namespace plangeometry {

void Bounds::add(double x, double z) {
    if (empty) {
        minX = maxX = x;
        minZ = maxZ = z;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
}

void Bounds::add(const Bounds& b) {
    if (b.empty) return;
    add(b.minX, b.minZ);
    add(b.maxX, b.maxZ);
}

bool Bounds::contains(const Bounds& b) const {
    return !empty && !b.empty && b.minX >= minX && b.maxX <= maxX && b.minZ >= minZ &&
           b.maxZ <= maxZ;
}

std::array<Point, 4> wallCorners(const Wall& wall) {
    // The wall's own frame, as it draws itself: local (u, v) lands at
    // (x + u cos a + v sin a, z - u sin a + v cos a).
    const double a = wall.orientationAngle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double w = wall.width / 2.0, d = wall.depth / 2.0;
    std::array<Point, 4> corners;
    const double us[4] = {-w, w, w, -w}, vs[4] = {-d, -d, d, d};
    for (int i = 0; i < 4; ++i)
        corners[size_t(i)] = {wall.x + us[i] * c + vs[i] * s, wall.z - us[i] * s + vs[i] * c};
    return corners;
}

Bounds boundsOf(const PlacedNode& node) {
    Bounds b;
    if (auto* wall = dynamic_cast<const Wall*>(&node)) {
        for (const Point& p : wallCorners(*wall)) b.add(p.x, p.z);
    } else if (auto* floor = dynamic_cast<const LevelFloor*>(&node)) {
        b.add(-floor->Width / 2.0, -floor->Heigth / 2.0);
        b.add(floor->Width / 2.0, floor->Heigth / 2.0);
    } else {
        const double r = dynamic_cast<const SnakeStartMarker*>(&node) ? 0.8 : 0.5;
        b.add(node.x - r, node.z - r);
        b.add(node.x + r, node.z + r);
    }
    return b;
}

}  // namespace plangeometry
