// Arrange: align, distribute, mirror and repeat on a bundled level. Each is
// one step that undoes to the file's own bytes and redoes to the same
// change; mirrored and repeated decorations are checked by where their walls
// end up in the world, through their transforms as the game draws them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Arrange.h"
#include "CSGTransforms.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "SnakeStartMarker.h"
#include "ViewTestSupport.h"
#include "Wall.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Double precision keeps the rounding of the test's own arithmetic far below the 1e-3 that
// samePoints allows.
struct Vec {
    double x = 0, y = 0, z = 0;
};
using Mat = std::array<double, 16>;  // row-major, acting on columns

Mat identity() {
    Mat m{};
    m[0] = m[5] = m[10] = m[15] = 1;
    return m;
}
// The product applies b first and a second, so times(m, step) puts step inside the transforms
// gathered so far, as successive OpenGL matrix calls do. Swapping the arguments would turn about
// the wrong origin.
Mat times(const Mat& a, const Mat& b) {
    Mat m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[size_t(4 * r + c)] += a[size_t(4 * r + k)] * b[size_t(4 * k + c)];
    return m;
}
// glRotate's matrix: `degrees` counter-clockwise about the axis.
Mat rotation(double degrees, double ax, double ay, double az) {
    // The axis may have any length except zero, which would divide by zero here.
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= n, ay /= n, az /= n;
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat m = identity();
    // Rodrigues' formula, row by row. For 90 degrees about y, c is 0 and s and t are 1, so m[2] is
    // 1 and m[8] is -1: the point (1, 0, 0) goes to (0, 0, -1).
    m[0] = t * ax * ax + c, m[1] = t * ax * ay - s * az, m[2] = t * ax * az + s * ay;
    m[4] = t * ax * ay + s * az, m[5] = t * ay * ay + c, m[6] = t * ay * az - s * ax;
    m[8] = t * ax * az - s * ay, m[9] = t * ay * az + s * ax, m[10] = t * az * az + c;
    return m;
}
// Takes p as (x, y, z, 1), which is why the last column is added unscaled. The bottom row of m is
// not read.
Vec apply(const Mat& m, const Vec& p) {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
            m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// The corners of every wall of a decoration in the world at time `t`, wall by
// wall, composed as the group draws its children in order.
std::vector<std::vector<Vec>> worldCorners(const CSGGroup& group, double t) {
    std::vector<std::vector<Vec>> walls;
    // Holds the product of the transforms met so far. A wall is moved by those before it in the
    // list and not by those after it, so the order of the children counts. Children of kinds not
    // named below are passed over.
    Mat m = identity();
    for (const auto& child : group.children) {
        const CSGNode* n = child.get();
        if (auto* tr = dynamic_cast<const CSGTranslation*>(n)) {
            Mat step = identity();
            step[3] = tr->VX, step[7] = tr->VY, step[11] = tr->VZ;
            m = times(m, step);
        } else if (auto* r = dynamic_cast<const CSGRotation*>(n)) {
            m = times(m, rotation(r->AngleDeg, r->AxisX, r->AxisY, r->AxisZ));
        } else if (auto* a = dynamic_cast<const CSGAnimRotation*>(n)) {
            // Degrees a second times seconds, plus the start. With a speed of 30, a start of 10
            // and t = 1.3 the angle is 49.
            m = times(m, rotation(t * a->AngularSpeedDPS + a->StartAngleDeg, a->AxisX, a->AxisY,
                                  a->AxisZ));
        } else if (auto* p = dynamic_cast<const CSGAnimZPrecession*>(n)) {
            // The tilt angle stays the same while its axis goes round in the xy plane: about x
            // when phi is 0, about y when phi is a quarter turn.
            const double phi = (t * p->AngularSpeedDPS + p->StartAngleDeg) * kPi / 180;
            m = times(m, rotation(p->DeclinationDeg, std::cos(phi), std::sin(phi), 0));
        } else if (auto* x = dynamic_cast<const CSGTransformation*>(n)) {
            Mat step;
            // Copied index by index, so the node's matrix is taken as row-major too, with its
            // translation at 3, 7 and 11.
            for (int i = 0; i < 16; ++i) step[size_t(i)] = x->matrix.m[i];
            m = times(m, step);
        } else if (auto* w = dynamic_cast<const Wall*>(n)) {
            std::vector<Vec> corners;
            // Each corner of the outline is taken at y = 0 and at the wall's height. A tilting
            // decoration moves the two differently, so the outline alone would not show a wrong
            // tilt.
            for (const plangeometry::Point& c : plangeometry::wallCorners(*w))
                for (double y : {0.0, double(w->height)})
                    corners.push_back(apply(m, {c.x, y, c.z}));
            walls.push_back(corners);
        }
    }
    return walls;
}

// Whether every point of `a` has a point of `b` within 1e-3 and the other way.
bool samePoints(const std::vector<Vec>& a, const std::vector<Vec>& b) {
    auto covered = [](const std::vector<Vec>& from, const std::vector<Vec>& in) {
        return std::all_of(from.begin(), from.end(), [&](const Vec& p) {
            return std::any_of(in.begin(), in.end(), [&](const Vec& q) {
                return std::fabs(p.x - q.x) < 1e-3 && std::fabs(p.y - q.y) < 1e-3 &&
                       std::fabs(p.z - q.z) < 1e-3;
            });
        });
    };
    // Both directions are needed: if all points of a lay on one corner of b, covered(a, b) alone
    // would hold. The order of the points is left free, because a mirrored wall may list its
    // corners from another one.
    return a.size() == b.size() && covered(a, b) && covered(b, a);
}

// Starts each test with desert.xml open and gives out pointers to nodes of the open document. The
// tests collect these again after every further open, because they belong to the level that was
// open before.
class ArrangeTest : public BundledLevelTest {
protected:
    void SetUp() override {
        BundledLevelTest::SetUp();
        open("desert.xml");
    }
    // The playing field's walls and items, in file order.
    std::vector<Wall*> fieldWalls() {
        // Looks only at direct children of the field, so walls inside a decoration's group are not
        // among them. The tests index into this order.
        std::vector<Wall*> walls;
        for (const auto& child : doc.level->levelGroup->children)
            if (auto* w = dynamic_cast<Wall*>(child.get())) walls.push_back(w);
        return walls;
    }
    // The same as nodes of the plan.
    std::vector<PlacedNode*> fieldWallNodes() {
        // Built one by one, since a vector of Wall pointers does not convert to a vector of
        // PlacedNode pointers.
        std::vector<PlacedNode*> nodes;
        for (Wall* w : fieldWalls()) nodes.push_back(w);
        return nodes;
    }
    Item* firstItem() {
        for (const auto& child : doc.level->levelGroup->children)
            if (auto* i = dynamic_cast<Item*>(child.get())) return i;
        // Null when the field holds no item; the tests count on desert.xml having one.
        return nullptr;
    }
    // Runs `change` on what `select` chose as one step: undone, the file's
    // bytes come back; redone, the changed bytes.
    void oneStep(const std::function<bool()>& change) {
        // The history must be empty at the start, or the check after the undo could not tell one
        // step from several. Callers therefore open the level anew before a second use. A failed
        // ASSERT leaves this helper, not the calling test.
        ASSERT_FALSE(doc.history().canUndo());
        ASSERT_TRUE(change());
        const std::string changed = doc.levelText();
        // Without this, a change that reports success but alters nothing would pass the undo check
        // too.
        EXPECT_NE(changed, original);
        doc.undo();
        // One undo must use up the history; a change recorded as two steps would leave one here.
        EXPECT_FALSE(doc.history().canUndo());
        EXPECT_EQ(doc.levelText(), original);
        doc.redo();
        // The change stays redone at the end, and the tests measure the nodes in that state.
        EXPECT_EQ(doc.levelText(), changed);
    }
};

TEST_F(ArrangeTest, AlignPutsEveryNodeOnTheEdgeOrMiddleOfWhatTheyCover) {
    using arrange::Edge;
    // What an edge reads of a node's bounds, and the value all come to.
    const struct {
        // Where the nodes together cover x from 2 to 10, Left brings each minX to 2, Right each
        // maxX to 10 and CentreX each middle to 6.
        Edge edge;
        std::function<double(const plangeometry::Bounds&)> of;
        std::function<double(const plangeometry::Bounds&)> target;
    } cases[] = {
        {Edge::Left, [](auto& b) { return b.minX; }, [](auto& b) { return b.minX; }},
        {Edge::Right, [](auto& b) { return b.maxX; }, [](auto& b) { return b.maxX; }},
        {Edge::Top, [](auto& b) { return b.minZ; }, [](auto& b) { return b.minZ; }},
        {Edge::Bottom, [](auto& b) { return b.maxZ; }, [](auto& b) { return b.maxZ; }},
        {Edge::CentreX, [](auto& b) { return b.centreX(); }, [](auto& b) { return b.centreX(); }},
        {Edge::CentreZ, [](auto& b) { return b.centreZ(); }, [](auto& b) { return b.centreZ(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.edge));
        // Opened anew for each edge, so that the nodes start from their places in the file and not
        // from the last alignment, and so that oneStep finds an empty history.
        open("desert.xml");
        // Turned walls of different sizes, an item and a decoration.
        std::vector<PlacedNode*> nodes = fieldWallNodes();
        nodes.push_back(firstItem());
        nodes.push_back(doc.decorations().at(1));
        doc.setSelection(nodes);
        plangeometry::Bounds all;
        for (PlacedNode* n : nodes) all.add(plangeometry::boundsOf(*n));
        // Worked out before the change, because aligning moves the very nodes these bounds come
        // from.
        const double target = c.target(all);
        oneStep([&] { return doc.alignSelection(c.edge); });
        for (PlacedNode* n : nodes) {
            // A decoration is reached through a handle, and pull() has to come before its bounds
            // are read; walls and items are measured directly.
            if (auto* h = dynamic_cast<NodeHandle*>(n)) h->pull();
            EXPECT_NEAR(c.of(plangeometry::boundsOf(*n)), target, 1e-4);
        }
    }
}

TEST_F(ArrangeTest, DistributeSpacesTheMiddlesEvenlyKeepingTheOuterOnes) {
    for (bool alongX : {true, false}) {
        SCOPED_TRACE(alongX);
        open("desert.xml");
        std::vector<PlacedNode*> nodes = fieldWallNodes();
        nodes.push_back(firstItem());
        doc.setSelection(nodes);
        // Reads the node's bounds on each call, so the same lambda serves before and after the
        // change.
        auto middle = [&](PlacedNode* n) {
            const plangeometry::Bounds b = plangeometry::boundsOf(*n);
            return alongX ? b.centreX() : b.centreZ();
        };
        std::vector<double> before;
        for (PlacedNode* n : nodes) before.push_back(middle(n));
        oneStep([&] { return doc.distributeSelection(alongX); });
        std::vector<double> after;
        for (PlacedNode* n : nodes) after.push_back(middle(n));
        // The nodes are in file order, not in order of place, so the gaps can only be read from a
        // sorted copy.
        std::vector<double> sorted = after;
        std::sort(sorted.begin(), sorted.end());
        // The outer two are not supposed to move at all, hence a much tighter comparison than for
        // the gaps.
        EXPECT_DOUBLE_EQ(sorted.front(), *std::min_element(before.begin(), before.end()));
        EXPECT_DOUBLE_EQ(sorted.back(), *std::max_element(before.begin(), before.end()));
        // Three walls and an item make four middles and three gaps. Middles at 0, 1, 7 and 9
        // should end at 0, 3, 6 and 9.
        for (size_t i = 1; i < sorted.size(); ++i)
            EXPECT_NEAR(sorted[i] - sorted[i - 1], (sorted.back() - sorted.front()) / 3, 1e-4);
    }
}

TEST_F(ArrangeTest, MirrorReflectsWallsHeadingsAndDecorationsInTheWorld) {
    for (bool inX : {true, false}) {
        // Turning, tilting and precessing decorations, and one placed by a
        // matrix.
        const std::pair<const char*, size_t> decorations[] = {
            {"desert.xml", 0}, {"desert.xml", 1},   {"desert.xml", 2},
            {"orbit.xml", 0},  {"pinwheel.xml", 0}, {"metal_maze.xml", 0}};
        for (const auto& [level, d] : decorations) {
            SCOPED_TRACE(std::string(inX ? "x " : "z ") + level + " " + std::to_string(d));
            open(level);
            // A decoration alone mirrors about its own place.
            DecorationHandle* decoration = doc.decorations().at(d);
            CSGGroup& group = decoration->group();
            const double middle = inX ? decoration->x : decoration->z;
            // A moment other than 0, where the angular speeds count. At 0 they drop out of the
            // angles, and a turn left running the wrong way would go unnoticed.
            const double t = 1.3;
            const std::vector<std::vector<Vec>> before = worldCorners(group, t);
            std::vector<std::vector<Vec>> mirrored = before;
            bool symmetric = true;
            for (size_t w = 0; w < before.size(); ++w) {
                // Reflects one coordinate across the middle and leaves the others: with the middle
                // at 5, a point at 7 goes to 3.
                for (Vec& p : mirrored[w]) (inX ? p.x : p.z) = 2 * middle - (inX ? p.x : p.z);
                // Compared wall by wall, so a decoration whose walls would only change places with
                // each other does not count as symmetric.
                symmetric = symmetric && samePoints(before[w], mirrored[w]);
            }
            doc.select(decoration);
            if (symmetric) {
                // A turn about z, flat shapes about z = 0: its own mirror image
                // across z, nothing changes and no step is made.
                EXPECT_FALSE(doc.mirrorSelection(inX));
                EXPECT_FALSE(doc.history().canUndo());
                continue;
            }
            oneStep([&] { return doc.mirrorSelection(inX); });
            // Taken at the same t as before, since the corners of an animated decoration differ
            // from one moment to the next.
            const std::vector<std::vector<Vec>> after = worldCorners(group, t);
            // Has to hold before the loop below indexes both lists with the same w.
            ASSERT_EQ(after.size(), before.size());
            for (size_t w = 0; w < before.size(); ++w)
                EXPECT_TRUE(samePoints(after[w], mirrored[w])) << "wall " << w;
        }
        // Walls of the field with the start: corners and heading reflected
        // across the middle of what they cover.
        open("desert.xml");
        std::vector<PlacedNode*> nodes = fieldWallNodes();
        nodes.push_back(doc.snakeStart);
        doc.setSelection(nodes);
        // Several nodes mirror about the middle of their common bounds, unlike the single
        // decoration above. The start marker is part of the selection and so widens these bounds
        // too.
        plangeometry::Bounds all;
        for (PlacedNode* n : nodes) all.add(plangeometry::boundsOf(*n));
        const double middle = inX ? all.centreX() : all.centreZ();
        // Despite its name this holds the expected result: the corners already reflected, computed
        // from the places before the change. Height plays no part, so y is 0 here and in the
        // comparison below.
        std::vector<std::vector<Vec>> before;
        for (Wall* w : fieldWalls()) {
            before.emplace_back();
            for (const auto& c : plangeometry::wallCorners(*w))
                before.back().push_back(
                    {inX ? 2 * middle - c.x : c.x, 0, inX ? c.z : 2 * middle - c.z});
        }
        // Kept in radians before the change, because the marker's own heading is overwritten by
        // it.
        const double heading = doc.snakeStart->heading * kPi / 180;
        oneStep([&] { return doc.mirrorSelection(inX); });
        for (size_t i = 0; i < before.size(); ++i) {
            std::vector<Vec> now;
            for (const auto& c : plangeometry::wallCorners(*fieldWalls()[i]))
                now.push_back({c.x, 0, c.z});
            EXPECT_TRUE(samePoints(now, before[i])) << "wall " << i;
        }
        // The marker points along (-sin h, -cos h).
        const double turned = doc.snakeStart->heading * kPi / 180;
        // Compares directions rather than angles, so that -30 and 330 degrees count as equal. A
        // heading of 30 points along (-0.5, -0.866); mirrored in x it must point along (0.5,
        // -0.866), a heading of -30, and in z along (-0.5, 0.866), a heading of 150.
        EXPECT_NEAR(-std::sin(turned), inX ? std::sin(heading) : -std::sin(heading), 1e-5);
        EXPECT_NEAR(-std::cos(turned), inX ? -std::cos(heading) : std::cos(heading), 1e-5);
    }
}

TEST_F(ArrangeTest, RepeatMakesRowsAndRingsOfCopiesAsOneStep) {
    // A row: a turned wall three times, two along x and one along z further
    // each time, 30 degrees more each time.
    Wall* wall = fieldWalls().at(0);
    // Copied before the change, so the expected places do not depend on what the step does to the
    // wall itself.
    const float x = wall->x, z = wall->z, angle = wall->orientationAngle;
    doc.select(wall);
    arrange::RepeatStep row;
    row.count = 3, row.dx = 2, row.dz = 1, row.angle = 30;
    oneStep([&] {
        const bool made = doc.repeatSelection(row);
        // Checked inside the change, before oneStep undoes and redoes it: right after the command
        // the selection holds three nodes, where there was one.
        EXPECT_EQ(doc.selection().size(), 3u);
        return made;
    });
    const std::vector<Wall*> walls = fieldWalls();
    // Three walls from the file and three copies; the loop below indexes up to 5.
    ASSERT_EQ(walls.size(), 6u);
    for (int k = 1; k <= 3; ++k) {
        // The copies follow the three walls of the file, at 3, 4 and 5. The second one lies 4
        // further along x and 2 along z, turned 60 degrees more.
        const Wall* copy = walls[size_t(2 + k)];
        EXPECT_FLOAT_EQ(copy->x, x + 2.0f * k);
        EXPECT_FLOAT_EQ(copy->z, z + 1.0f * k);
        EXPECT_FLOAT_EQ(copy->orientationAngle, angle + 30.0f * k);
        EXPECT_EQ(copy->getTextureID(), wall->getTextureID());
    }

    // A ring: a decoration (placed by a translation, turning and tilting)
    // four times about the point 4 along x from it, a quarter turn apart; each
    // copy in the world is the original turned about that point.
    open("desert.xml");
    DecorationHandle* decoration = doc.decorations().at(1);
    // For a ring, dx and dz give the centre relative to the node rather than a shift from copy to
    // copy.
    const double ox = decoration->x + 4, oz = decoration->z;
    const double t = 0.7;
    const std::vector<std::vector<Vec>> before = worldCorners(decoration->group(), t);
    doc.select(decoration);
    arrange::RepeatStep ring;
    // The count leaves out the original, so three copies at 90 degrees close the ring of four.
    ring.count = 3, ring.dx = 4, ring.dz = 0, ring.angle = 90, ring.ring = true;
    oneStep([&] { return doc.repeatSelection(ring); });
    const std::vector<DecorationHandle*> all = doc.decorations();
    // The level's three decorations and three copies.
    ASSERT_EQ(all.size(), 6u);
    for (int k = 1; k <= 3; ++k) {
        // The copies stand right behind their original, which is at 1, so they are found at 2, 3
        // and 4, ahead of the level's last decoration.
        const std::vector<std::vector<Vec>> copy = worldCorners(all[size_t(1 + k)]->group(), t);
        ASSERT_EQ(copy.size(), before.size());
        const Mat turn = rotation(90.0 * k, 0, 1, 0);
        for (size_t w = 0; w < before.size(); ++w) {
            std::vector<Vec> expected;
            for (const Vec& p : before[w]) {
                // Moves the centre to the origin, turns, and moves back. With the original's place
                // at (0, 0) and the centre at (4, 0), the copies come to lie at (4, 4), (8, 0) and
                // (4, -4) in x and z.
                const Vec r = apply(turn, {p.x - ox, p.y, p.z - oz});
                expected.push_back({r.x + ox, r.y, r.z + oz});
            }
            EXPECT_TRUE(samePoints(copy[w], expected)) << "copy " << k << " wall " << w;
        }
    }
}

TEST_F(ArrangeTest, WhatCannotBeArrangedMakesNoStep) {
    // The last column tells the two kinds of refusal apart: where there is simply nothing to do
    // the command stays silent, while a count out of range is explained in one message.
    const struct {
        const char* name;
        std::function<void()> select;
        std::function<bool()> change;
        bool message;
    } cases[] = {
        {"align one", [&] { doc.select(fieldWalls().at(0)); },
         [&] { return doc.alignSelection(arrange::Edge::Left); }, false},
        // Two walls turned either way about the same z.
        {"align what is aligned",
         [&] {
             // Both middles already have the same z, so the command finds nothing to move and must
             // not record an empty step.
             doc.setSelection({fieldWalls().at(0), fieldWalls().at(1)});
         },
         [&] { return doc.alignSelection(arrange::Edge::CentreZ); }, false},
        {"distribute two",
         [&] {
             // With two nodes both are outer ones, and no middle is left to move.
             doc.setSelection({fieldWalls().at(0), fieldWalls().at(1)});
         },
         [&] { return doc.distributeSelection(true); }, false},
        {"mirror nothing", [&] { doc.clearSelection(); }, [&] { return doc.mirrorSelection(true); },
         false},
        {"repeat the start", [&] { doc.select(doc.snakeStart); },
         [&] { return doc.repeatSelection({}); }, false},
        {"repeat no copies", [&] { doc.select(fieldWalls().at(0)); },
         [&] {
             // A count of 0 is one below the smallest allowed.
             return doc.repeatSelection({0, 1, 0, 0, false});
         },
         true},
        {"repeat too many", [&] { doc.select(fieldWalls().at(0)); },
         [&] {
             // One above the limit, so a check that is off by one shows up.
             return doc.repeatSelection({arrange::kMaxRepeatCount + 1, 1, 0, 0, false});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by all cases, so messages of an earlier one would be counted again.
        // The level needs no reopening, since no case may change it.
        host.messages.clear();
        c.select();
        EXPECT_FALSE(c.change());
        EXPECT_FALSE(doc.history().canUndo());
        EXPECT_EQ(doc.levelText(), original);
        EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u);
    }
}

TEST(RepeatStepText, ReadsNumbersInTheirRangesAndNamesTheWrongOne) {
    // Each refused row has one wrong field, which the message must name. A leading space is
    // accepted, but not trailing letters, an empty text, a fraction for the count, or nan, which
    // the C library would read as a number.
    const struct {
        const char *count, *dx, *dz, *angle;
        bool read;
        const char* why;  // a part of the message
    } cases[] = {
        {"3", "2", "-1.5", "45", true, ""},         {" 100", "0", "0", "-720", true, ""},
        {"0", "1", "0", "0", false, "count"},       {"101", "1", "0", "0", false, "count"},
        {"2.5", "1", "0", "0", false, "count"},     {"two", "1", "0", "0", false, "count"},
        {"2", "1x", "0", "0", false, "along x"},    {"2", "1", "", "0", false, "along z"},
        {"2", "1", "20000", "0", false, "along z"}, {"2", "1", "0", "nan", false, "angle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + "|" + c.dx + "|" + c.dz + "|" + c.angle);
        std::string why;
        const std::optional<arrange::RepeatStep> step =
            arrange::readRepeatStep(c.count, c.dx, c.dz, c.angle, true, &why);
        EXPECT_EQ(step.has_value(), c.read);
        // The values are compared only where a step came back; dereferencing an empty optional is
        // undefined.
        if (step) {
            EXPECT_TRUE(step->ring);
            // atoi skips the leading space of " 100" as well, so this row compares like the
            // others.
            EXPECT_EQ(step->count, std::atoi(c.count));
            EXPECT_DOUBLE_EQ(step->dz, std::atof(c.dz));
        } else {
            // Searches for a part of the message, so its wording may change as long as the field's
            // name stays in it.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

}  // namespace
