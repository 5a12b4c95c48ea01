/*
 * Sorts a level's nodes by kind and answers geometric questions about them on the floor plane. The
 * survey walks the tree twice: first below the playing field to note its members, then from the
 * root to list or count each known kind. The geometry functions are independent of the survey and
 * work on single walls, items and floors. They reduce a wall to a turned rectangle and compute in
 * double, ignoring height. The survey's pointers lead into the tree, so it must not outlive it.
 */
#include "LevelSurvey.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "ForEachNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace {
struct P {
    double x, z;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.z + b.z};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.z - b.z};
}
P operator*(double k, P a) {
    return {k * a.x, k * a.z};
}
double dot(P a, P b) {
    return a.x * b.x + a.z * b.z;
}
double length(P a) {
    return std::sqrt(dot(a, a));
}

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Heading directions: d points ahead, n to the left.
P ahead(double headingDeg) {
    // Heading 0 gives (0, -1), towards negative z; heading 90 gives (-1, 0), towards negative x.
    const double h = headingDeg * kDegToRad;
    return {-std::sin(h), -std::cos(h)};
}
P leftNormal(double headingDeg) {
    const double h = headingDeg * kDegToRad;
    return {-std::cos(h), std::sin(h)};
}

// Projects q on the segment and clamps to its ends. With a = (0, 0), b = (10, 0) and q = (13, 4),
// t is 13, beyond the length 10, so b is nearest and the result is 5. A segment of length zero has
// u = 0 and falls back to a.
double distanceToSegment(P q, P a, P b) {
    const double l = length(b - a);
    const P u = l > 0 ? (1.0 / l) * (b - a) : b - a;
    const double t = dot(q - a, u);
    const P nearest = t <= 0 ? a : (l <= t ? b : a + t * u);
    return length(q - nearest);
}

// Centre c, unit directions a and b at right angles, and the half extents ha along a and hb along
// b. For a wall, a is its heading and carries the depth, b carries the width.
struct Rect {
    P c, a, b;
    double ha, hb;
};
Rect wallRect(const Wall& w) {
    return {{w.x, w.z},
            ahead(w.orientationAngle),
            leftNormal(w.orientationAngle),
            w.depth / 2.0,
            w.width / 2.0};
}
// Measures the circle's centre against both middle lines of the rectangle; both must be near
// enough, and exact contact counts. With ha = 0.5, hb = 2 and r = 0.5, a centre 1 away along a is
// 0.5 from the first line (limit 2.5) and 1 from the second (limit 1), so it touches.
bool circleTouches(P q, double r, const Rect& R) {
    return distanceToSegment(q, R.c + R.ha * R.a, R.c - R.ha * R.a) <= R.hb + r &&
           distanceToSegment(q, R.c + R.hb * R.b, R.c - R.hb * R.b) <= R.ha + r;
}
}  // namespace

LevelSurvey surveyLevel(const LevelReader& reader) {
    return surveyLevel(reader.parts());
}

// The root must not be null; a missing levelGroup just leaves every node outside the field. The
// first matching cast decides, so a derived class has to be tested before its base, and nodes of
// no listed kind are passed over.
LevelSurvey surveyLevel(const LevelParts& reader) {
    // The field: the subtree of the LevelGroupNode the reader remembers.
    std::unordered_set<const CSGNode*> field;
    if (reader.levelGroup)
        forEachNode(std::as_const(*reader.levelGroup),
                    [&](const CSGNode& node) { field.insert(&node); });
    LevelSurvey s;
    forEachNode(*reader.root, [&](const CSGNode& child) {
        const CSGNode* node = &child;
        const bool inField = field.count(node) != 0;
        if (auto* g = dynamic_cast<const CSGGroup*>(node)) {
            if (dynamic_cast<const LevelGroupNode*>(g))
                ++s.levelGroupNodes;
            else
                ++s.groups;
        } else if (auto* w = dynamic_cast<const Wall*>(node)) {
            // The number is taken before the push, so the first wall gets 1. Walls outside the
            // field count too.
            s.walls.push_back({w, int(s.walls.size()) + 1, inField});
        } else if (auto* i = dynamic_cast<const Item*>(node)) {
            s.items.push_back({i, int(s.items.size()) + 1, inField});
        } else if (auto* f = dynamic_cast<const LevelFloor*>(node)) {
            s.floors.push_back(f);
        } else if (dynamic_cast<const GameSettingsNode*>(node)) {
            ++s.gameSettingsNodes;
        } else if (dynamic_cast<const TexturesNode*>(node)) {
            ++s.texturesNodes;
        } else if (dynamic_cast<const CICubeMapNode*>(node)) {
            ++s.cubeMapNodes;
        } else if (dynamic_cast<const CSGLight*>(node)) {
            ++s.lights;
        } else if (dynamic_cast<const CSGTranslation*>(node)) {
            ++s.translations;
        } else if (dynamic_cast<const CSGRotation*>(node)) {
            ++s.rotations;
        } else if (dynamic_cast<const CSGTransformation*>(node)) {
            ++s.transformations;
        } else if (dynamic_cast<const CSGAnimRotation*>(node)) {
            ++s.animRotations;
        } else if (dynamic_cast<const CSGAnimZPrecession*>(node)) {
            ++s.precessions;
        }
    });
    return s;
}

namespace level_geometry {
bool headTouchesWall(float x, float z, float headingDeg, const Wall& wall) {
    const double radius = 0.5, headLength = 3 * radius;
    const P pos{x, z}, d = ahead(headingDeg);
    const Rect r = wallRect(wall);
    // A quick rejection: this circle, centred 0.75 ahead with radius 0.75, encloses both circles
    // below. Those are centred 0.6 ahead with radius 0.5 and 1.2 ahead with radius 0.3, so the
    // head ends 1.5 ahead of pos.
    if (!circleTouches(pos + (0.5 * headLength) * d, 0.5 * headLength, r)) return false;
    return circleTouches(pos + (0.4 * headLength) * d, radius, r) ||
           circleTouches(pos + (headLength - 0.6 * radius) * d, 0.6 * radius, r);
}

// Projects both rectangles on each axis; a single axis without overlap proves them apart. Absolute
// values keep the extents positive if a size is negative.
bool wallOutsideFloor(const Wall& wall, const LevelFloor& floor) {
    const Rect r = wallRect(wall);
    const double fa = std::fabs(double(floor.Width)) / 2.0,
                 fb = std::fabs(double(floor.Heigth)) / 2.0;
    const double ha = std::abs(r.ha), hb = std::abs(r.hb);
    const P corners[4] = {r.c + ha * r.a + hb * r.b, r.c + ha * r.a - hb * r.b,
                          r.c - ha * r.a + hb * r.b, r.c - ha * r.a - hb * r.b};
    const P floorCorners[4] = {{fa, fb}, {fa, -fb}, {-fa, fb}, {-fa, -fb}};
    // Separating axes: the floor's x and z and the wall's two directions.
    const P axes[4] = {{1, 0}, {0, 1}, r.a, r.b};
    for (const P& axis : axes) {
        double wMin = 1e300, wMax = -1e300, fMin = 1e300, fMax = -1e300;
        for (const P& c : corners) {
            wMin = std::min(wMin, dot(c, axis));
            wMax = std::max(wMax, dot(c, axis));
        }
        for (const P& c : floorCorners) {
            fMin = std::min(fMin, dot(c, axis));
            fMax = std::max(fMax, dot(c, axis));
        }
        // Shared edges count as outside: on a floor with Width 20, an unturned wall of width 2 at
        // x = 11 starts exactly at the edge, 10.
        if (wMax <= fMin || fMax <= wMin) return true;
    }
    return false;
}

// Measures from the ball's centre to the nearest floor point, with size as the radius. With Width
// 20 and Heigth 16, an item at x = 13, z = 12 is 3 and 4 beyond, distance 5, so size 5 is still
// outside.
bool itemOutsideFloor(const Item& item, const LevelFloor& floor) {
    const double fa = std::fabs(double(floor.Width)) / 2.0,
                 fb = std::fabs(double(floor.Heigth)) / 2.0;
    const double dx = std::max(0.0, std::abs(double(item.x)) - fa);
    const double dz = std::max(0.0, std::abs(double(item.z)) - fb);
    return std::sqrt(dx * dx + dz * dz) >= item.size;
}

// A point exactly on the edge counts as inside, such as x = 10 with Width 20.
bool pointOutsideFloor(float x, float z, const LevelFloor& floor) {
    return std::abs(x) > std::fabs(double(floor.Width)) / 2.0 ||
           std::abs(z) > std::fabs(double(floor.Heigth)) / 2.0;
}
}  // namespace level_geometry
