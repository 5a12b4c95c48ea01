/*
 * Projects the level's nodes onto the x, z plane. For nodes placed directly in the field, boundsOf
 * works from their own coordinates and applies no group's transforms. Decorations take a longer
 * path: decorationShapes walks the group with a running matrix and returns walls and precession
 * rings, each with its matrix, which shapeOutline and ringPoints then turn into points. Angles
 * arrive in degrees and become radians here.
 */
#include "PlanGeometry.h"

#include <algorithm>
#include <cmath>

#include "CSGGroup.h"
#include "CSGTransforms.h"
#include "Item.h"
#include "LevelFloor.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

namespace plangeometry {

void Bounds::add(double x, double z) {
    // The first point sets all four edges; merging it with the initial zeros would stretch the
    // rectangle to the origin.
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
    // Touching edges count as inside. An empty rectangle neither contains anything nor is
    // contained.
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
    // The corners go round the rectangle in order. A wall 4 wide and 2 deep at (10, 5), turned by
    // 90 degrees, has its first corner at u = -2, v = -1, which lands at (9, 7).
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
        // The floor is centred on the origin, so its own x and z play no part.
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

namespace plangeometry {

namespace {
constexpr double kPi = 3.14159265358979323846;

// A turn of `degrees` about the axis (x, y, z), as glRotate makes it; no
// turn about a zero axis.
Matrix4 rotation(double degrees, double x, double y, double z) {
    Matrix4 r;
    const double length = std::sqrt(x * x + y * y + z * z);
    // Returning the untouched matrix also avoids dividing by a zero length below.
    if (length == 0) return r;
    x /= length;
    y /= length;
    z /= length;
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a), k = 1 - c;
    const double rows[3][3] = {{x * x * k + c, x * y * k - z * s, x * z * k + y * s},
                               {y * x * k + z * s, y * y * k + c, y * z * k - x * s},
                               {x * z * k - y * s, y * z * k + x * s, z * z * k + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.at(i, j) = float(rows[i][j]);
    return r;
}

Matrix4 translation(double x, double y, double z) {
    Matrix4 t;
    t.at(0, 3) = float(x);
    t.at(1, 3) = float(y);
    t.at(2, 3) = float(z);
    return t;
}

struct Point3 {
    double x, y, z;
};

Point3 apply(const Matrix4& m, const Point3& p) {
    auto row = [&](int r) {
        return m.at(r, 0) * p.x + m.at(r, 1) * p.y + m.at(r, 2) * p.z + m.at(r, 3);
    };
    return {row(0), row(1), row(2)};
}

// The eight corners of a wall's box in its own coordinates.
std::array<Point3, 8> boxCorners(const Wall& wall) {
    std::array<Point3, 8> box;
    const std::array<Point, 4> base = wallCorners(wall);
    for (size_t i = 0; i < 4; ++i) {
        box[i] = {base[i].x, double(wall.y), base[i].z};
        // The top corners follow the base corners in the same order, so i and i + 4 share one
        // vertical edge.
        box[i + 4] = {base[i].x, double(wall.y) + wall.height, base[i].z};
    }
    return box;
}

// The children of `group` from `first` on as the group draws them, the
// current matrix starting at `m`.
void walk(const CSGGroup& group, size_t first, Matrix4 m, float time, DecorationShapes& out) {
    // Multiplying on the right makes a transform act on the children after it, not on those before
    // it, so the order of children matters.
    for (size_t i = first; i < group.children.size(); ++i) {
        const CSGNode* node = group.children[i].get();
        if (auto* t = dynamic_cast<const CSGTranslation*>(node)) {
            m = m * translation(t->VX, t->VY, t->VZ);
        } else if (auto* r = dynamic_cast<const CSGRotation*>(node)) {
            m = m * rotation(r->AngleDeg, r->AxisX, r->AxisY, r->AxisZ);
        } else if (auto* t = dynamic_cast<const CSGTransformation*>(node)) {
            m = m * t->matrix;
        } else if (auto* a = dynamic_cast<const CSGAnimRotation*>(node)) {
            // At time 2, a speed of 90 and a start angle of 10 give a turn of 190 degrees.
            m = m * rotation(double(time) * a->AngularSpeedDPS + a->StartAngleDeg, a->AxisX,
                             a->AxisY, a->AxisZ);
        } else if (auto* p = dynamic_cast<const CSGAnimZPrecession*>(node)) {
            // The reach of what follows, measured in the precession's own
            // frame (a turn keeps distances).
            DecorationShapes following;
            // A trial walk over the rest of the group, starting from a fresh matrix, serves only
            // to measure the reach. Its shapes and rings are dropped, since the outer loop comes
            // to the same children later with the real matrix.
            walk(group, i + 1, Matrix4(), time, following);
            double reach = 0;
            for (const PlacedShape& s : following.shapes)
                for (const Point3& c : boxCorners(*s.wall)) {
                    const Point3 q = apply(s.toLevel, c);
                    reach = std::max(reach, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z));
                }
            // The ring must be stored before m takes on the precession's own tilt, because it lies
            // in the frame of the parent.
            out.rings.push_back({m, reach > 0 ? reach : 1.0, p->DeclinationDeg});
            const double phi = (double(time) * p->AngularSpeedDPS + p->StartAngleDeg) * kPi / 180.0;
            // The tilt axis lies in the local x, y plane and circles with phi, so the local z axis
            // sweeps a cone at the declination angle.
            m = m * rotation(p->DeclinationDeg, std::cos(phi), std::sin(phi), 0);
        } else if (auto* wall = dynamic_cast<const Wall*>(node)) {
            out.shapes.push_back({wall, m});
        } else if (auto* inner = dynamic_cast<const CSGGroup*>(node)) {
            // The matrix is passed by value, so transforms inside the nested group do not reach
            // the siblings after it.
            walk(*inner, 0, m, time, out);
        }
    }
}
}  // namespace

// The shapes point at walls inside the group, so the result must not outlive them.
DecorationShapes decorationShapes(const CSGGroup& group, float time) {
    DecorationShapes out;
    walk(group, 0, Matrix4(), time, out);
    return out;
}

std::vector<Point> shapeOutline(const Wall& wall, const Matrix4& toLevel) {
    std::vector<Point> points;
    for (const Point3& c : boxCorners(wall)) {
        const Point3 q = apply(toLevel, c);
        points.push_back({q.x, q.z});
    }
    // The convex hull, lower then upper chain (monotone chain).
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    // Positive when o, a, b turn counter-clockwise in (x, z), zero when they lie on one line.
    auto cross = [](const Point& o, const Point& a, const Point& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Both chains share this buffer, and together they store fewer than twice the number of
    // points.
    std::vector<Point> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-12) --k;
        hull[k++] = points[i];
    }
    // The upper chain runs back from the last but one point. The limit k + 1 keeps it from
    // removing the end of the lower chain. Points that are repeated or in line are dropped, so an
    // upright wall's eight corners, which coincide in pairs, leave four.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-12) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so that repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

bool keepsUpright(const Matrix4& m) {
    // The image of the vertical has no part along x or z: a corner's height
    // moves it nowhere on the floor.
    const double eps = 1e-5 * (std::fabs(m.at(1, 1)) + 1);
    // Column 1 is where the vertical goes. With a height scale of 1 the tolerance is 0.00002, so
    // even a tilt of 0.01 degrees, about 0.00017, fails.
    return std::fabs(m.at(0, 1)) <= eps && std::fabs(m.at(2, 1)) <= eps;
}

std::vector<Point> ringPoints(const PrecessionRing& ring, int count) {
    std::vector<Point> points;
    const double d = ring.declinationDeg * kPi / 180.0;
    // A reach of 2 at a declination of 30 degrees gives a circle of radius 1 at about 1.73 along
    // the local z axis.
    const double r = ring.reach * std::sin(d), h = ring.reach * std::cos(d);
    for (int i = 0; i < count; ++i) {
        // The axis turned by the declination about (cos phi, sin phi, 0).
        const double phi = 2 * kPi * i / count;
        // This is the local z axis after the same tilt that walk applies, so the ring passes
        // through the tip of the drawn axis. The first point is not repeated at the end; with 48
        // points the steps are 7.5 degrees.
        const Point3 q = apply(ring.toLevel, {r * std::sin(phi), -r * std::cos(phi), h});
        points.push_back({q.x, q.z});
    }
    return points;
}

}  // namespace plangeometry
