/*
 * Measures on the floor plane, with x and z as the axes. Nodes become outlines of four corners,
 * between() finds the shortest way between two outlines, and nearestWall() runs it for each moving
 * node against each wall and keeps the least gap. Nothing is stored between calls. A negative
 * distance from between() means that an outline was empty.
 */
#include "PlanMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PlacedNode.h"
#include "Wall.h"

namespace planmeasure {

namespace {
using plangeometry::Point;

constexpr double kPi = 3.14159265358979323846;

// The point of segment a-b nearest to p.
Point nearestOn(Point a, Point b, Point p) {
    const double ex = b.x - a.x, ez = b.z - a.z;
    const double length2 = ex * ex + ez * ez;
    // A segment of no length would divide by zero, so its start stands for it; the clamp below
    // keeps the point between the ends.
    double t = length2 > 0 ? ((p.x - a.x) * ex + (p.z - a.z) * ez) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return {a.x + t * ex, a.z + t * ez};
}

// The sign tells on which side of the line o-a the point b lies, 0 being on it; inside() and
// crossing() use the sign alone.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Whether p lies in the convex outline (either way round), edges included.
bool inside(const std::vector<Point>& outline, Point p) {
    // Seen from a point inside, the edges turn one way, whichever way the outline winds. A zero
    // counts for neither side, which lets edges and corners in.
    bool negative = false, positive = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const double c = cross(outline[i], outline[(i + 1) % outline.size()], p);
        negative = negative || c < 0;
        positive = positive || c > 0;
    }
    return !(negative && positive);
}

// Whether segments a-b and c-d cross or touch.
bool crossing(Point a, Point b, Point c, Point d) {
    // Each segment must have its ends on both sides of the other's line, or touch it. On one
    // common line the four values are 0 and the x and z ranges decide: 0 to 2 and 3 to 5 along x
    // do not meet.
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) &&
           ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0) &&
           std::min(a.x, b.x) <= std::max(c.x, d.x) && std::min(c.x, d.x) <= std::max(a.x, b.x) &&
           std::min(a.z, b.z) <= std::max(c.z, d.z) && std::min(c.z, d.z) <= std::max(a.z, b.z);
}
}  // namespace

Line measure(Point a, Point b) {
    Line line;
    line.dx = b.x - a.x;
    line.dz = b.z - a.z;
    line.length = std::hypot(line.dx, line.dz);
    line.angle = line.length > 0 ? std::atan2(-line.dz, line.dx) * 180 / kPi : 0;
    // A line straight towards -x has dz 0, so -dz is -0.0 and atan2 gives -180; this makes it 180.
    if (line.angle <= -180) line.angle += 360;
    return line;
}

std::string describe(const Line& line) {
    char text[160];
    // Adding 0.0 turns a -0.0 into 0.0, which would otherwise print as "-0.00".
    std::snprintf(text, sizeof text, "Distance %.2f  angle %.2f\xC2\xB0  (x %.2f, z %.2f)",
                  line.length, line.angle + 0.0, line.dx + 0.0, line.dz + 0.0);
    return text;
}

std::vector<Point> outlineOf(const PlacedNode& node) {
    if (auto* wall = dynamic_cast<const Wall*>(&node)) {
        const auto corners = plangeometry::wallCorners(*wall);
        return {corners.begin(), corners.end()};
    }
    const plangeometry::Bounds b = plangeometry::boundsOf(node);
    return {{b.minX, b.minZ}, {b.maxX, b.minZ}, {b.maxX, b.maxZ}, {b.minX, b.maxZ}};
}

Gap between(const std::vector<Point>& a, const std::vector<Point>& b) {
    Gap best;
    best.distance = -1;
    if (a.empty() || b.empty()) return best;
    // Touching or overlapping: no way between them.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (crossing(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()]))
                return {0, a[i], a[i]};
    // With no edges meeting, one outline lies wholly in the other or wholly apart, so one corner
    // of each settles it.
    if (inside(b, a[0])) return {0, a[0], a[0]};
    if (inside(a, b[0])) return {0, b[0], b[0]};
    auto consider = [&best](Point from, Point to) {
        const double d = std::hypot(to.x - from.x, to.z - from.z);
        if (best.distance < 0 || d < best.distance) best = {d, from, to};
    };
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) {
            // Between separate outlines a shortest way can be found that has a corner at one end,
            // so corners against edges, taken both ways, are enough.
            consider(a[i], nearestOn(b[j], b[(j + 1) % b.size()], a[i]));
            consider(nearestOn(a[i], a[(i + 1) % a.size()], b[j]), b[j]);
        }
    return best;
}

Nearest nearestWall(const std::vector<const PlacedNode*>& moving,
                    const std::vector<const Wall*>& walls) {
    Nearest nearest;
    for (const PlacedNode* node : moving) {
        const std::vector<Point> outline = outlineOf(*node);
        for (const Wall* wall : walls) {
            // A dragged wall would otherwise find itself at distance 0.
            if (std::find(moving.begin(), moving.end(), wall) != moving.end()) continue;
            const Gap gap = between(outline, outlineOf(*wall));
            if (gap.distance < 0) continue;
            // Strictly less, so of equal gaps the first one found stays.
            if (!nearest.found || gap.distance < nearest.gap.distance) {
                nearest.found = true;
                nearest.gap = gap;
                nearest.wall = wall;
            }
        }
    }
    return nearest;
}

std::string describe(const Nearest& nearest) {
    if (!nearest.found) return {};
    char text[80];
    std::snprintf(text, sizeof text, "%.2f to the nearest wall", nearest.gap.distance);
    return text;
}

}  // namespace planmeasure
