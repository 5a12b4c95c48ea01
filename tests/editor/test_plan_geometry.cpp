// A decoration's shapes as the plan sees them from above: each wall's box
// through every transform before it (turns about any axis, matrices,
// animations at a time, groups inside groups), and the ring a precession's
// axis sweeps.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "CSGGroup.h"
#include "CSGTransforms.h"
#include "PlanGeometry.h"
#include "Wall.h"

namespace {

using plangeometry::Bounds;
using plangeometry::Point;

// A wall 2 wide (x), 3 deep (z), 1 high, at the origin.
std::unique_ptr<Wall> box() {
    // The first two arguments place the wall's centre and the last two give its width and depth.
    // It stands on y = 0, so it covers x -1 to 1, z -1.5 to 1.5 and y 0 to 1, and every expected
    // box below follows from these ranges.
    return std::make_unique<Wall>(0.0f, 0.0f, 2.0f, 3.0f);
}

// Positive angles follow the right-hand rule: 90 about x takes +y to +z and 90 about z takes +y to
// -x. The signs of the expected boxes depend on this.
std::unique_ptr<CSGRotation> turn(float degrees, float x, float y, float z) {
    auto r = std::make_unique<CSGRotation>();
    r->AngleDeg = degrees;
    r->AxisX = x;
    r->AxisY = y;
    r->AxisZ = z;
    return r;
}

std::unique_ptr<CSGTranslation> shift(float x, float y, float z) {
    auto t = std::make_unique<CSGTranslation>();
    t->VX = x;
    t->VY = y;
    t->VZ = z;
    return t;
}

// Collapses an outline to its extents in x and z, so the tests don't depend on which corner the
// outline starts from or which way round it goes.
Bounds boundsOf(const std::vector<Point>& points) {
    Bounds b;
    for (const Point& p : points) b.add(p.x, p.z);
    return b;
}

// One row of the table. The build function fills a fresh group for each run, since a group owns
// its children through unique pointers that are moved in. Of the expected bounds only the four
// extents are compared.
struct OutlineCase {
    const char* name;
    std::function<void(CSGGroup&)> build;  // transforms, then the wall
    float time;
    Bounds expected;
    bool upright;
};

TEST(PlanGeometry, AWallShowsAsItLiesThroughEveryTransformBeforeIt) {
    const OutlineCase cases[] = {
        {"no transform: the footprint",
         [](CSGGroup& g) { g.children.push_back(box()); },
         0,
         {-1, -1.5, 1, 1.5, false},
         true},
        {"a quarter turn about x: the strip of its width and height",
         [](CSGGroup& g) {
             // The height 0 to 1 turns into z 0 to 1, while the depth turns into the vertical and
             // vanishes from the plan.
             g.children.push_back(turn(90, 1, 0, 0));
             g.children.push_back(box());
         },
         0,
         {-1, 0, 1, 1, false},
         false},
        {"a quarter turn about z: lying on its side",
         [](CSGGroup& g) {
             // Here the height turns into x -1 to 0 and the depth stays along z, so the box lies
             // to the left of the origin.
             g.children.push_back(turn(90, 0, 0, 1));
             g.children.push_back(box());
         },
         0,
         {-1, -1.5, 0, 1.5, false},
         false},
        {"a quarter turn about y: still upright, turned",
         [](CSGGroup& g) {
             // Width and depth change places, 2 x 3 becoming 3 x 2. The vertical stays vertical,
             // which is why this turn alone keeps the wall upright.
             g.children.push_back(turn(90, 0, 1, 0));
             g.children.push_back(box());
         },
         0,
         {-1.5, -1, 1.5, 1, false},
         true},
        {"an animated turn about x at 1 s, 90 degrees a second",
         [](CSGGroup& g) {
             auto a = std::make_unique<CSGAnimRotation>();
             a->AxisX = 1;
             // At time 1 this comes to 90 x 1 = 90 degrees, so the expected box is that of the
             // fixed quarter turn about x.
             a->AngularSpeedDPS = 90;
             g.children.push_back(std::move(a));
             g.children.push_back(box());
         },
         1,
         {-1, 0, 1, 1, false},
         false},
        {"the same animation at its start",
         [](CSGGroup& g) {
             auto a = std::make_unique<CSGAnimRotation>();
             a->AxisX = 1;
             a->AngularSpeedDPS = 90;
             g.children.push_back(std::move(a));
             g.children.push_back(box());
         },
         0,
         {-1, -1.5, 1, 1.5, false},
         true},
        {"a matrix: twice as wide, tilted 20 degrees about x, moved",
         [](CSGGroup& g) {
             // Elements are addressed as row, column, with the move in column 3. A point's z
             // becomes y sin 20 + z cos 20 - 8.5: the least is at y = 0, z = -1.5, about -9.91,
             // and the greatest at y = 1, z = 1.5, about -6.75. The 3.5 along y can't show from
             // above.
             auto m = std::make_unique<CSGTransformation>();
             const float c = std::cos(20 * 3.14159265f / 180), s = std::sin(20 * 3.14159265f / 180);
             m->matrix.at(0, 0) = 2;
             m->matrix.at(1, 1) = c;
             m->matrix.at(1, 2) = -s;
             m->matrix.at(1, 3) = 3.5f;
             m->matrix.at(2, 1) = s;
             m->matrix.at(2, 2) = c;
             m->matrix.at(2, 3) = -8.5f;
             g.children.push_back(std::move(m));
             g.children.push_back(box());
         },
         0,
         {-2, -8.5 - 1.5 * std::cos(20 * 3.14159265 / 180), 2,
          -8.5 + 1.5 * std::cos(20 * 3.14159265 / 180) + std::sin(20 * 3.14159265 / 180), false},
         false},
        {"a group inside the group, under the outer transforms",
         [](CSGGroup& g) {
             // The wall sits one level down with no transform of its own, so both the move to x 4
             // to 6 and the tilt have to be handed down from the outer group.
             g.children.push_back(shift(5, 0, 0));
             g.children.push_back(turn(90, 1, 0, 0));
             auto inner = std::make_unique<CSGGroup>();
             inner->children.push_back(box());
             g.children.push_back(std::move(inner));
         },
         0,
         {4, 0, 6, 1, false},
         false},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSGGroup group;
        c.build(group);
        const plangeometry::DecorationShapes placed = plangeometry::decorationShapes(group, c.time);
        // Stops the case here if the count is wrong, because the lines below index the first
        // shape.
        ASSERT_EQ(placed.shapes.size(), 1u);
        EXPECT_EQ(plangeometry::keepsUpright(placed.shapes[0].toLevel), c.upright);
        const std::vector<Point> outline =
            plangeometry::shapeOutline(*placed.shapes[0].wall, placed.shapes[0].toLevel);
        EXPECT_EQ(outline.size(), 4u);  // each of these is a rectangle from above
        const Bounds b = boundsOf(outline);
        EXPECT_NEAR(b.minX, c.expected.minX, 1e-5);
        EXPECT_NEAR(b.maxX, c.expected.maxX, 1e-5);
        EXPECT_NEAR(b.minZ, c.expected.minZ, 1e-5);
        EXPECT_NEAR(b.maxZ, c.expected.maxZ, 1e-5);
    }
}

// Three equal walls, with the turn placed just before the second, inside the inner group. The
// first would lean if a transform reached back to earlier siblings, the third if it outlived its
// group.
TEST(PlanGeometry, ATransformActsOnlyOnTheShapesAfterItAndInsideItsGroup) {
    CSGGroup group;
    group.children.push_back(box());
    auto inner = std::make_unique<CSGGroup>();
    inner->children.push_back(turn(90, 1, 0, 0));
    inner->children.push_back(box());
    group.children.push_back(std::move(inner));
    group.children.push_back(box());
    const plangeometry::DecorationShapes placed = plangeometry::decorationShapes(group, 0);
    ASSERT_EQ(placed.shapes.size(), 3u);
    EXPECT_TRUE(plangeometry::keepsUpright(placed.shapes[0].toLevel));
    EXPECT_FALSE(plangeometry::keepsUpright(placed.shapes[1].toLevel));
    EXPECT_TRUE(plangeometry::keepsUpright(placed.shapes[2].toLevel));
    EXPECT_TRUE(placed.rings.empty());
}

TEST(PlanGeometry, APrecessionsRingCentresOnItsAxisAtTheReachOfItsShapes) {
    // Moved to (3, -2), z turned up, then a precession of 20 degrees; the
    // wall 2 x 2 (1 high) at its origin reaches sqrt(3) at its top corners.
    for (const float time : {0.0f, 1.7f}) {
        // The ring must be the same at both times: by 1.7 s the axis has gone round 40 x 1.7 = 68
        // degrees, but the circle it sweeps hasn't changed.
        SCOPED_TRACE(time);
        CSGGroup group;
        group.children.push_back(shift(3, 0, -2));
        group.children.push_back(turn(-90, 1, 0, 0));
        auto p = std::make_unique<CSGAnimZPrecession>();
        p->DeclinationDeg = 20;
        p->AngularSpeedDPS = 40;
        group.children.push_back(std::move(p));
        group.children.push_back(std::make_unique<Wall>(0.0f, 0.0f, 2.0f, 2.0f));
        const plangeometry::DecorationShapes placed = plangeometry::decorationShapes(group, time);
        ASSERT_EQ(placed.rings.size(), 1u);
        // The reach is measured from the precession's own origin, so the move to (3, -2) doesn't
        // lengthen it.
        EXPECT_NEAR(placed.rings[0].reach, std::sqrt(3.0), 1e-5);
        const std::vector<Point> ring = plangeometry::ringPoints(placed.rings[0], 36);
        ASSERT_EQ(ring.size(), 36u);
        // An axis as long as the reach, leaning 20 degrees from the vertical, has its tip sqrt(3)
        // x sin 20, about 0.592, away from the centre as seen from above.
        const double radius = std::sqrt(3.0) * std::sin(20 * 3.14159265358979 / 180);
        double sumX = 0, sumZ = 0;
        for (const Point& q : ring) {
            EXPECT_NEAR(std::hypot(q.x - 3, q.z + 2), radius, 1e-5);
            sumX += q.x;
            sumZ += q.z;
        }
        // Points spread evenly round a full circle average to its centre. Points bunched on one
        // arc would pass the distance check above but fail here.
        EXPECT_NEAR(sumX / 36, 3, 1e-5);
        EXPECT_NEAR(sumZ / 36, -2, 1e-5);
        // The shape itself leans off the upright, by the precession.
        ASSERT_EQ(placed.shapes.size(), 1u);
        EXPECT_FALSE(plangeometry::keepsUpright(placed.shapes[0].toLevel));
    }
}

TEST(PlanGeometry, APrecessionWithNothingAfterItHasAUnitRing) {
    CSGGroup group;
    // Points the precession's z axis up, so that its circle lies flat and shows as a circle in the
    // plan.
    group.children.push_back(turn(-90, 1, 0, 0));
    auto p = std::make_unique<CSGAnimZPrecession>();
    p->DeclinationDeg = 30;
    group.children.push_back(std::move(p));
    const plangeometry::DecorationShapes placed = plangeometry::decorationShapes(group, 0);
    ASSERT_EQ(placed.rings.size(), 1u);
    // With no shape to measure, the reach is taken as 1, and the radius is 1 x sin 30 = 0.5 about
    // the origin.
    for (const Point& q : plangeometry::ringPoints(placed.rings[0]))
        EXPECT_NEAR(std::hypot(q.x, q.z), 0.5, 1e-5);
}

}  // namespace
