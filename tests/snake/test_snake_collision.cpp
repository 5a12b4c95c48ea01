#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Collision.h"
#include "SnakeTestSupport.h"

namespace {

constexpr float PI = 3.14159265358979f;

// --- Plain geometry -------------------------------------------------------------------------

TEST(CollisionGeometry, DistanceToSegmentMeasuresToTheNearestPoint) {
    const Vector3 a(1, 7, 1), b(4, -3, 5);  // length 5 in x-z; y plays no part
    struct Case {
        Vector3 q;
        float expected;
    };
    const Case cases[] = {
        {{1, 0, 1}, 0.0f},             // on A
        {{-2, 0, -3}, 5.0f},           // behind A, in line
        {{7, 0, 9}, 5.0f},             // beyond B, in line
        {{2.5f + 4, 0, 3 - 3}, 5.0f},  // level with the middle, 5 to the side
        {{1 - 4, 0, 1 + 3}, 5.0f},     // beside A, where the perpendicular passes A
        {{4, 0, 6}, 1.0f},             // off B's end, not square to the segment
    };
    for (const Case& c : cases)
        EXPECT_NEAR(distanceToSegment(c.q, a, b), c.expected, 1e-5f) << c.q.x << ", " << c.q.z;
    // A segment of no length is a point.
    EXPECT_NEAR(distanceToSegment({4, 0, 5}, a, a), 5.0f, 1e-5f);
}

TEST(CollisionGeometry, WallBandsAreInclusive) {
    // A wall 1 wide and 10 deep: a circle of radius r touches when its centre is at most
    // 0.5 + r from the wall's long axis and 5 + r from its short axis. Turned by 90 degrees
    // the bands swap axes.
    for (float orientation : {0.0f, 90.0f}) {
        const CollisionRectangle wall = wallRectangle(2.0f, -1.0f, 1.0f, 10.0f, orientation);
        const Vector3 across = orientation == 0.0f ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
        const Vector3 along = orientation == 0.0f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
        // Exactly on the band at orientation 0; the sine and cosine of 90 degrees are not
        // exact in floats, so there the circle sits a hair inside.
        const float inset = orientation == 0.0f ? 0.0f : 1e-4f;
        for (float r : {0.75f, 0.5f, 0.3f}) {
            for (int sign : {-1, 1}) {
                for (const auto& [dir, band] :
                     {std::pair{across, 0.5f + r}, std::pair{along, 5.0f + r}}) {
                    const Vector3 edge = wall.centre + dir * (float(sign) * (band - inset));
                    const Vector3 out = wall.centre + dir * (float(sign) * (band + 1e-3f));
                    EXPECT_TRUE(circleTouchesRectangle(edge.x, edge.z, r, wall))
                        << "orientation " << orientation << " r " << r << " band " << band;
                    EXPECT_FALSE(circleTouchesRectangle(out.x, out.z, r, wall))
                        << "orientation " << orientation << " r " << r << " band " << band;
                }
            }
        }
    }
}

HeadCircle circle(float x, float z, float r) {
    return HeadCircle{x, z, r};
}

TEST(CollisionGeometry, HeadHitsAWallOnlyWhenBoundAndHeadOrSnoutTouch) {
    const CollisionRectangle wall = wallRectangle(0.0f, 0.0f, 1.0f, 10.0f, 0.0f);
    struct Case {
        const char* name;
        float boundX, headX, snoutX;
        bool hit;
    };
    const Case cases[] = {
        {"bound alone touches", 1.25f, 1.25f, 1.25f, false},
        {"head touches exactly", 1.0f, 1.0f, 1.0f, true},
        {"between the head and bound bands", 1.1f, 1.1f, 1.1f, false},
        {"snout touches exactly", 1.2f, 1.5f, 0.8f, true},
        {"snout just misses", 1.2f, 1.5f, 0.801f, false},
        {"bound misses, head would touch", 1.26f, 0.9f, 0.7f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headHitsRectangle(circle(c.boundX, 0, 0.75f), circle(c.headX, 0, 0.5f),
                                    circle(c.snoutX, 0, 0.3f), wall),
                  c.hit)
            << c.name;
}

TEST(CollisionGeometry, HeadHitsACircleOnlyWhenStrictlyOverlapping) {
    // An item of radius 0.5 at the origin, the head circles concentric at distance d.
    struct Case {
        float d;
        bool hit;
    };
    for (const Case& c : {Case{1.25f, false}, Case{1.1f, false}, Case{1.0f, false},
                          Case{0.99f, true}, Case{0.5f, true}}) {
        EXPECT_EQ(headHitsCircle(circle(c.d, 0, 0.75f), circle(c.d, 0, 0.5f), circle(c.d, 0, 0.3f),
                                 0.0f, 0.0f, 0.5f),
                  c.hit)
            << c.d;
    }
    // The snout alone, ahead of the head, can make the hit; the bound circle must overlap.
    EXPECT_TRUE(headHitsCircle(circle(0.9f, 0, 0.75f), circle(1.2f, 0, 0.5f), circle(0.6f, 0, 0.3f),
                               0, 0, 0.5f));
    EXPECT_FALSE(headHitsCircle(circle(1.3f, 0, 0.75f), circle(0.2f, 0, 0.5f),
                                circle(0.2f, 0, 0.3f), 0, 0, 0.5f));
}

TEST(CollisionGeometry, StraightAndArcShapes) {
    const StraightSegment straight(Vector3(1, 0, 1), 90.0f, 4.0f);  // from (5,0,1) to (1,0,1)
    const CollisionRectangle band = straightSegmentRectangle(straight, 0.5f);
    EXPECT_VEC_NEAR(band.centre, Vector3(3, 0, 1), 1e-5f);
    EXPECT_FLOAT_EQ(band.halfA, 2.0f);
    EXPECT_FLOAT_EQ(band.halfB, 0.5f);
    EXPECT_TRUE(circleTouchesRectangle(3.0f, 1.995f, 0.5f, band));  // 1.0 off the centre line
    EXPECT_FALSE(circleTouchesRectangle(3.0f, 2.01f, 0.5f, band));
    EXPECT_TRUE(circleTouchesRectangle(5.495f, 1.0f, 0.5f, band));  // 0.5 beyond the start
    EXPECT_FALSE(circleTouchesRectangle(5.51f, 1.0f, 0.5f, band));

    // The arc point lies back from the end along the end heading by rho sin(sweep / 2).
    for (float sweep : {90.0f, -60.0f, 0.0f}) {
        ArcSegment arc(Vector3(0, 0, 0), 0.0f, sweep);
        arc.setLength(0.5f * std::fabs(sweep) * PI / 180.0f);
        arc.endPoint = Vector3(2, 0, -1);
        arc.endHeading = 180.0f;  // heading +z, so "back" is -z
        SCOPED_TRACE(sweep);
        const Vector3 p = arcPoint(arc, 0.5f);
        EXPECT_VEC_NEAR(p, Vector3(2, 0, -1 - 0.5f * std::sin(std::fabs(sweep) * PI / 360.0f)),
                        1e-5f);
    }
}

// --- The snake against its own body ----------------------------------------------------------

// A snake whose chain is replaced by straight segments of the given lengths lying far from the
// head, except the `bait`, which lies right under it.
struct BaitedChain {
    std::vector<float> lengths;
    size_t bait;
    bool baitIsArc;
};

std::unique_ptr<Snake> makeBaitedSnake(const BaitedChain& chain) {
    auto owned = std::make_unique<Snake>(Vector3(0, 0, 0), 0.0f, 90.0f, 40.0f, 2.0f);
    Snake& snake = *owned;
    snake.segments.clear();
    snake.currentArc = nullptr;
    for (size_t i = 0; i < chain.lengths.size(); ++i) {
        const float len = chain.lengths[i];
        const Vector3 far(50.0f + 10.0f * float(i), 0, 50.0f);
        if (i == chain.bait && chain.baitIsArc) {
            auto arc = std::make_unique<ArcSegment>(Vector3(0, 0, 0), 90.0f, 90.0f);
            arc->setLength(len);
            arc->endPoint = Vector3(0, 0, -0.5f);  // under the head circle
            snake.segments.push_back(std::move(arc));
        } else if (i == chain.bait) {
            snake.segments.push_back(
                std::make_unique<StraightSegment>(Vector3(0.3f, 0, -0.5f), 90.0f, len));
        } else {
            snake.segments.push_back(std::make_unique<StraightSegment>(far, 0.0f, len));
        }
    }
    return owned;
}

TEST(SelfCollision, TestingStartsWhereHalfATurnCircleOfBodyIsReached) {
    struct Case {
        std::vector<float> lengths;
        size_t firstTested;  // the chain's size when nothing is tested
    };
    const Case cases[] = {
        {{0.2f, 0.785f, 0.3f, 2.0f, 1.0f}, 3}, {{0.2f, 0.785f, 0.3f, 0.2f, 0.05f, 1.0f}, 5},
        {{0.5f, 0.5f, 0.6f, 1.0f}, 2},         {{0.2f, 0.785f, 0.3f}, 3},
        {{0.2f, 0.785f, 0.3f, 0.2f}, 4},       {{3.0f, 2.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first tested " << c.firstTested);
        EXPECT_EQ(makeBaitedSnake({c.lengths, 99, false})->firstTestedSegment(), c.firstTested);
        // A bait just before the first tested segment is passed over, one at it is hit.
        for (bool arc : {false, true}) {
            if (c.firstTested > 0) {
                EXPECT_FALSE(
                    makeBaitedSnake({c.lengths, c.firstTested - 1, arc})->checkSelfCollision());
            }
            if (c.firstTested < c.lengths.size()) {
                EXPECT_TRUE(makeBaitedSnake({c.lengths, c.firstTested, arc})->checkSelfCollision());
            }
        }
    }
}

TEST(SelfCollision, FreshTurnDoesNotHitTheBodyJustBehindTheHead) {
    // Turns of 90 degrees in all, in one or several turns back to back.
    struct Case {
        float angle;
        const char* turns;
    };
    for (const Case& c : {Case{90.0f, "L"}, Case{90.0f, "R"}, Case{90.0f, "LR"}, Case{90.0f, "RL"},
                          Case{45.0f, "LL"}, Case{45.0f, "RR"}, Case{20.0f, "LLLL"}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.turns);
        Snake snake(Vector3(0, 0, 0), 0.0f, c.angle, 12.0f, 3.0f);
        drive(snake, "5");
        for (const char* t = c.turns; *t; ++t) {
            if (*t == 'L')
                snake.turnLeft();
            else
                snake.turnRight();
            for (int frame = 0; frame < 300 && (snake.turningLeft || snake.turningRight); ++frame) {
                snake.advance(16);
                ASSERT_FALSE(snake.checkSelfCollision());
            }
        }
        for (int frame = 0; frame < 60; ++frame) {
            snake.advance(16);
            ASSERT_FALSE(snake.checkSelfCollision());
        }
    }
}

TEST(SelfCollision, SquareSpiralRunsIntoItself) {
    // Left turns after every unit of straight run: the head comes back round onto the body.
    Snake snake(Vector3(0, 0, 0), 0.0f, 90.0f, 20.0f, 3.0f);
    drive(snake, "9");
    int turns = 0, frame = 0;
    bool hit = false;
    Vector3 runStart = snake.position;
    for (; frame < 2000 && !hit; ++frame) {
        if (!snake.turningLeft && distance(snake.position, runStart) >= 1.0f) {
            snake.turnLeft();
            ++turns;
        }
        snake.advance(16);
        if (snake.turningLeft) runStart = snake.position;
        hit = snake.checkSelfCollision();
    }
    EXPECT_TRUE(hit);
    // Not before the loop closes: three turns lead the head back across the first side.
    EXPECT_EQ(turns, 3);
}

TEST(SelfCollision, BodyOverlapTestsEverySegment) {
    Snake snake(Vector3(0, 0, 0), 0.0f, 90.0f, 12.0f, 2.0f);
    drive(snake, "4L2");  // up along -z to (0, -4), then a left turn, then 2 along -x
    struct Case {
        float x, z, q;
        bool overlaps;
    };
    const Case cases[] = {
        {0.0f, -2.0f, 0.5f, true},    // on the first straight
        {1.0f, -2.0f, 0.5f, true},    // touching its side exactly
        {1.01f, -2.0f, 0.5f, false},  // just clear of it
        {-1.5f, -4.5f, 0.2f, true},   // on the newest straight, next to the head
        {5.0f, 5.0f, 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snake.bodyOverlapsCircle(c.x, c.z, c.q), c.overlaps) << c.x << ", " << c.z;
    // The arc, by its point.
    const auto* arc = snake.currentArc;
    ASSERT_NE(arc, nullptr);
    const Vector3 p = arcPoint(*arc, snake.radius);
    EXPECT_TRUE(snake.bodyOverlapsCircle(p.x + 0.79f, p.z, 0.3f));
    EXPECT_FALSE(snake.bodyOverlapsCircle(p.x + 0.81f, p.z, 0.3f));
}

}  // namespace
