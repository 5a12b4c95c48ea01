/*
 * Drives a Snake frame by frame and checks its chain of segments, its head and its tail through
 * creation, reset, length changes, turns and wrap-around. As the head advances, the chain grows at
 * its front, and what exceeds the body length is cut at its back, where the tail sits. Many
 * expected numbers rest on the body being the length less 1.5 for the head and 1.5 for the tail. A
 * run begins at a marker, an arc of zero sweep, both at the start and after a wrap. Callers
 * advance first and then call wrapAround, which moves a head that has left the floor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "SnakeNode.h"
#include "SnakeTestSupport.h"

namespace {

constexpr float PI = 3.14159265358979f;

// --- Creation and reset ---------------------------------------------------------------------

void expectFreshChain(const Snake& snake, const Vector3& start, float heading) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. The two checks must
    // come before the cast, which is valid only for an arc at the front.
    ASSERT_EQ(snake.segments.size(), 1u);
    ASSERT_TRUE(snake.segments.front()->isArc());
    const auto& marker = static_cast<const ArcSegment&>(*snake.segments.front());
    EXPECT_TRUE(marker.isMarker());
    EXPECT_EQ(marker.sweep, 0.0f);
    EXPECT_VEC_NEAR(marker.endPoint, start, 0.0f);
    EXPECT_VEC_NEAR(marker.startPoint, start, 0.0f);
    // The pointer has to name the arc in the present chain. After a reset, one kept from before
    // would refer to a segment that is gone.
    EXPECT_EQ(snake.currentArc, &marker);
    EXPECT_FALSE(snake.turningLeft || snake.turningRight);
    EXPECT_VEC_NEAR(snake.tail->position, start, 0.0f);
    EXPECT_EQ(snake.tail->heading, heading);

    // The three head circles sit ahead of the head along the heading.
    struct Circle {
        // Measured ahead of the head's position, the bound circle covers 0 to 1.5, the head circle
        // 0.1 to 1.1 and the snout circle 0.9 to 1.5. The bound therefore reaches from the neck to
        // the tip.
        const HeadCircle& circle;
        float ahead, radius;
    };
    const Vector3 d = headingDirection(heading);
    for (const Circle& c :
         {Circle{snake.boundCircle, 0.75f, 0.75f}, Circle{snake.headCircle, 0.6f, 0.5f},
          Circle{snake.snoutCircle, 1.2f, 0.3f}}) {
        EXPECT_NEAR(c.circle.centreX, start.x + c.ahead * d.x, 1e-5f);
        EXPECT_NEAR(c.circle.centreZ, start.z + c.ahead * d.z, 1e-5f);
        EXPECT_FLOAT_EQ(c.circle.radius, c.radius);
    }
}

TEST(SnakeLife, CreationAndResetLeaveOneMarkerArcAtTheStart) {
    const Vector3 start(1.0f, 0.2f, -3.0f);
    Snake snake(start, 30.0f, 45.0f, 9.0f, 3.0f);
    expectFreshChain(snake, start, 30.0f);
    EXPECT_FLOAT_EQ(snake.headLength(), 1.5f);
    EXPECT_FLOAT_EQ(snake.tailLength(), 1.5f);

    drive(snake, "3L2R4");
    // In 50 ms at speed 3 the head covers 0.15 of an arc 0.393 long, so the reset comes in the
    // middle of a turn and has to clear the turn flags as well as a chain of several segments.
    snake.turnLeft();
    snake.advance(50);
    ASSERT_GT(snake.segments.size(), 3u);

    const Vector3 again(-2.0f, 0.2f, 4.0f);
    snake.reset(again, 200.0f, 12.0f, 5.0f);
    expectFreshChain(snake, again, 200.0f);
    EXPECT_EQ(snake.length, 12.0f);
    EXPECT_EQ(snake.speed, 5.0f);
    EXPECT_EQ(snake.heading, 200.0f);
    // The reset takes no turning angle, so the one given at creation has to survive.
    EXPECT_EQ(snake.turningAngle, 45.0f);
}

TEST(SnakeLife, SnakeNodeIsTypeFourAndStoresNothing) {
    SnakeNode node(Vector3(0, 0, 0), 0.0f, 90.0f, 8.0f, 2.0f);
    EXPECT_EQ(node.getType(), NODE_SNAKE);
    FILE* out = tmpfile();
    // Fatal, because the file is written to next. A position still at 0 after xmlWrite means that
    // not one byte came out.
    ASSERT_NE(out, nullptr);
    node.xmlWrite(out);
    EXPECT_EQ(ftell(out), 0L);
    fclose(out);
}

// --- Growth and shrinking --------------------------------------------------------------------

TEST(SnakeBody, NewSnakeUnrollsItsBodyFromTheStartPoint) {
    const Vector3 start(0.0f, 0.0f, 0.0f);
    Snake snake(start, 0.0f, 90.0f, 8.0f, 2.0f);  // body 5, 0.2 units per 100 ms
    // 24 frames cover 4.8 units, just short of the body's 5, so nothing may be cut yet and the
    // tail has to stay at the start.
    for (int frame = 1; frame <= 24; ++frame) {
        snake.advance(100);
        const float travelled = 0.2f * float(frame);
        SCOPED_TRACE(travelled);
        EXPECT_VEC_NEAR(snake.tail->position, start, 1e-5f);
        EXPECT_NEAR(chainLength(snake), travelled, 1e-4f);
    }
    runFor(snake, 300, 100);  // 5.4 units travelled
    // With 5.4 units travelled and a body of 5, the last 0.4 is cut off. The start marker at the
    // chain's end goes with it, which leaves no arc for currentArc to point at.
    ASSERT_EQ(snake.segments.size(), 1u);
    EXPECT_FALSE(snake.segments.front()->isArc());
    EXPECT_NEAR(snake.segments.front()->length, 5.0f, 1e-5f);
    EXPECT_EQ(snake.currentArc, nullptr);
    EXPECT_VEC_NEAR(snake.tail->position, snake.position - headingDirection(0.0f) * 5.0f, 1e-4f);
}

TEST(SnakeBody, LongerSnakeWithAnArcInItsChainKeepsItsTailStill) {
    Snake snake(Vector3(0, 0, 0), 0.0f, 90.0f, 8.0f, 1.0f);
    drive(snake, "6L");
    // The head has gone 6 + 0.785 + 0.3 = 7.085 units, so with a body of 5 the chain ends 2.085
    // along the first straight.
    runFor(snake, 300);  // the arc is in the chain, the tail follows the body
    const Vector3 before = snake.tail->position;
    runFor(snake, 100);
    // Shows that the tail was moving before the change, as holding still would otherwise prove
    // nothing.
    ASSERT_GT(distance(snake.tail->position, before), 0.05f);

    // The chain is now 0.5 too short and fills up only as the head moves. After 0.45 units the
    // tail still waits; after 0.6 it has moved by the 0.1 left over.
    snake.length += 0.5f;
    const Vector3 held = snake.tail->position;
    for (int i = 0; i < 9; ++i) {  // 0.45 units
        snake.advance(50);
        SCOPED_TRACE(i);
        EXPECT_VEC_NEAR(snake.tail->position, held, 1e-5f);
    }
    runFor(snake, 150, 50);  // 0.6 units: the tail has moved on by 0.1
    EXPECT_NEAR(distance(snake.tail->position, held), 0.1f, 1e-3f);
}

TEST(SnakeBody, LongerStraightSnakeMovesItsTailBackAtOnce) {
    Snake snake(Vector3(0, 0, 0), 90.0f, 90.0f, 8.0f, 1.0f);
    drive(snake, "7");
    ASSERT_EQ(snake.segments.size(), 1u);
    const Vector3 before = snake.tail->position;
    snake.length += 0.5f;
    // A frame of zero milliseconds applies the new length without moving the head. With a single
    // straight and no arc in the chain, the straight goes from 5 to 5.5 at once, and the tail
    // jumps back instead of waiting.
    snake.advance(0);
    EXPECT_VEC_NEAR(snake.tail->position, before - headingDirection(90.0f) * 0.5f, 1e-4f);
    EXPECT_NEAR(snake.segments.front()->length, 5.5f, 1e-5f);
}

TEST(SnakeBody, ShorterSnakeLosesTheExcessAtTheTailEndAtOnce) {
    // From the front: straight 0.5, arc, straight 1, arc, straight 1, arc, straight ~6.14.
    struct Case {
        float cut;
        size_t segmentsLeft;
    };
    // A cut of 2 shortens the last straight to 4.14. A cut of 6.5 uses up its 6.14 and takes 0.36
    // off the arc before it. A cut of 7.5 also removes that arc of 0.785 and takes 0.57 off the
    // straight of 1, leaving 0.43.
    for (const Case& c : {Case{2.0f, 7}, Case{6.5f, 6}, Case{7.5f, 5}}) {
        SCOPED_TRACE(c.cut);
        Snake snake(Vector3(0, 0, 0), 0.0f, 90.0f, 14.0f, 1.0f);
        drive(snake, "9L1R1L");
        runFor(snake, 500);
        ASSERT_EQ(snake.segments.size(), 7u);
        // Addresses show whether the segments that remain are the same objects and not rebuilt
        // ones. Those of removed segments dangle after the cut, so the checks go no further than
        // segmentsLeft. Lengths are copied because the cut changes them in place.
        std::vector<const BodySegment*> before;
        std::vector<float> lengths;
        for (const auto& s : snake.segments) {
            before.push_back(s.get());
            lengths.push_back(s->length);
        }
        const float total = chainLength(snake);

        snake.length -= c.cut;
        snake.advance(0);
        EXPECT_NEAR(chainLength(snake), total - c.cut, 1e-4f);
        ASSERT_EQ(snake.segments.size(), c.segmentsLeft);
        for (size_t i = 0; i + 1 < c.segmentsLeft; ++i) {
            EXPECT_EQ(snake.segments[i].get(), before[i]);
            EXPECT_EQ(snake.segments[i]->length, lengths[i]);
        }
        // The cut segment keeps its head end and loses length at its tail end.
        const BodySegment& cut = *snake.segments.back();
        EXPECT_EQ(&cut, before[c.segmentsLeft - 1]);
        EXPECT_LT(cut.length, lengths[c.segmentsLeft - 1]);
        if (cut.isArc()) {
            const auto& arc = static_cast<const ArcSegment&>(cut);
            // The cut of 6.5 is the case that ends in an arc. Its sweep has to shrink along with
            // its length, because the start point, where the tail sits, is worked out again from
            // the end and the sweep.
            EXPECT_NEAR(arc.length, arc.turnRadius * std::fabs(arc.sweep) * PI / 180.0f, 1e-5f);
            EXPECT_VEC_NEAR(snake.tail->position, arc.startFromEnd(), 1e-5f);
        }
    }
}

// --- Turns ----------------------------------------------------------------------------------

TEST(SnakeTurn, TurnKeyDuringATurnIsIgnored) {
    // At speed 2 a 90-degree arc takes 393 ms, so the later keys arrive 20 ms into a turn. One new
    // segment and a limit still at 90 show that neither key started a turn or lengthened this one.
    Snake snake(Vector3(0, 0, 0), 0.0f, 90.0f, 8.0f, 2.0f);
    snake.advance(100);
    const size_t count = snake.segments.size();
    snake.turnLeft();
    snake.advance(20);
    snake.turnRight();
    snake.turnLeft();
    EXPECT_EQ(snake.segments.size(), count + 1);
    EXPECT_TRUE(snake.turningLeft);
    EXPECT_FALSE(snake.turningRight);
    EXPECT_EQ(snake.currentArc->turnLimit, 90.0f);
}

TEST(SnakeTurn, TurnSweepsTheTurningAngleOnACircleOfTheTubeRadius) {
    struct Case {
        float startHeading;
        bool left;
        float angle;
        float endHeading;
    };
    // Headings stay within 0 to 360: 350 + 45 = 395 becomes 35, and 10 - 45 = -35 becomes 325. The
    // starts at 89.9995 and 269.9995 end up 0.0005 short of 180 and 360 and have to land on
    // exactly 180 and 0.
    const Case cases[] = {
        {0.0f, true, 90.0f, 90.0f},      {0.0f, false, 90.0f, 270.0f},
        {180.0f, false, 90.0f, 90.0f},   {270.0f, true, 90.0f, 0.0f},
        {89.9995f, true, 90.0f, 180.0f}, {269.9995f, true, 90.0f, 0.0f},
        {350.0f, true, 45.0f, 35.0f},    {10.0f, false, 45.0f, 325.0f},
        {100.0f, true, 20.0f, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startHeading << (c.left ? " L " : " R ") << c.angle);
        Snake snake(Vector3(1, 0, 2), c.startHeading, c.angle, 8.0f, 2.0f);
        snake.advance(100);
        const Vector3 start = snake.position;
        makeTurn(snake, c.left, 7);
        if (c.endHeading == 0.0f || c.endHeading == 180.0f)
            EXPECT_EQ(snake.heading, c.endHeading);  // snapped exactly
        else
            EXPECT_NEAR(snake.heading, c.endHeading, 1e-3f);

        // The pointer still names the arc after its turn is over. The checks use the arc's own end
        // point, since the head may have gone on straight within the turn's last frame.
        const auto* arc = snake.currentArc;
        ASSERT_NE(arc, nullptr);
        EXPECT_FLOAT_EQ(arc->sweep, c.left ? c.angle : -c.angle);
        EXPECT_NEAR(arc->length, 0.5f * c.angle * PI / 180.0f, 1e-5f);
        EXPECT_VEC_NEAR(arc->startPoint, start, 1e-5f);
        // Start and end lie on the turn circle, the end heading is its tangent there.
        const float side = c.left ? 1.0f : -1.0f;
        // The centre lies half a unit to the left of the start for a left turn and to the right
        // for a right turn. A zero dot product below means that the end heading is square to the
        // radius.
        const Vector3 centre = start + headingLeftNormal(c.startHeading) * (0.5f * side);
        EXPECT_NEAR(distance(arc->endPoint, centre), 0.5f, 1e-5f);
        EXPECT_NEAR((arc->endPoint - centre).dot(headingDirection(arc->endHeading)), 0.0f, 1e-5f);
        EXPECT_EQ(arc->endHeading, snake.heading);
    }
}

TEST(SnakeTurn, FrameThatOvershootsTheArcGoesStraightForTheWholeMillisecondsLeft) {
    // Turning angle 90 at speed 2: the arc is 0.7854 long and takes 392.7 ms.
    struct Case {
        int frameMs;
        float straightAfter;  // whole milliseconds left x speed
    };
    // Of 443 ms, 50.3 are left after the arc; the whole 50 at 0.002 per millisecond give 0.1. Of
    // 393 ms only 0.3 are left, which counts as none, and 1393 leaves 1000 ms, or 2 units.
    for (const Case& c : {Case{443, 0.1f}, Case{393, 0.0f}, Case{1393, 2.0f}}) {
        SCOPED_TRACE(c.frameMs);
        Snake snake(Vector3(0, 0, 0), 0.0f, 90.0f, 8.0f, 2.0f);
        snake.turnLeft();
        snake.advance(c.frameMs);
        EXPECT_FALSE(snake.turningLeft);
        const ArcSegment& arc = *snake.currentArc;
        EXPECT_FLOAT_EQ(arc.sweep, 90.0f);
        EXPECT_NEAR(distance(snake.position, arc.endPoint), c.straightAfter, 1e-5f);
        EXPECT_VEC_NEAR(snake.position, arc.endPoint + headingDirection(90.0f) * c.straightAfter,
                        1e-5f);
    }
}

TEST(SnakeTurn, ZeroFrameMovesNothing) {
    Snake snake(Vector3(0, 0, 0), 0.0f, 90.0f, 8.0f, 2.0f);
    // The right turn that follows covers 0.2 of its 0.785 before the zero frame, so the test
    // catches an arc that is still growing.
    drive(snake, "3L");
    snake.turnRight();
    snake.advance(100);
    const Vector3 position = snake.position;
    const float heading = snake.heading, sweep = snake.currentArc->sweep;
    const Vector3 tail = snake.tail->position;
    const float total = chainLength(snake);
    const size_t count = snake.segments.size();
    snake.advance(0);
    EXPECT_VEC_NEAR(snake.position, position, 0.0f);
    EXPECT_EQ(snake.heading, heading);
    EXPECT_EQ(snake.currentArc->sweep, sweep);
    EXPECT_EQ(snake.segments.size(), count);
    EXPECT_FLOAT_EQ(chainLength(snake), total);
    EXPECT_VEC_NEAR(snake.tail->position, tail, 1e-6f);
}

// --- Wrap-around ----------------------------------------------------------------------------

TEST(SnakeWrap, HeadLeavingTheFloorComesInAtTheOppositeEdge) {
    // Floor 20 x 16; the head moves 0.2 past an edge in one frame.
    struct Case {
        float heading;
        Vector3 start;
        Vector3 wrapped;
        Vector3 edge;
    };
    // Heading 90 runs along -x: the first frame takes -9.9 to -9.95, still on the floor, and the
    // second to -10.2, which wraps to 9.8. The last column is where the path crossed the edge,
    // carried over to the opposite side. The height of 0.3 stays as it is.
    const Case cases[] = {
        {90.0f, {-9.9f, 0.3f, 1.0f}, {9.8f, 0.3f, 1.0f}, {10.0f, 0.3f, 1.0f}},
        {270.0f, {9.9f, 0.3f, -2.0f}, {-9.8f, 0.3f, -2.0f}, {-10.0f, 0.3f, -2.0f}},
        {0.0f, {3.0f, 0.3f, -7.9f}, {3.0f, 0.3f, 7.8f}, {3.0f, 0.3f, 8.0f}},
        {180.0f, {-4.0f, 0.3f, 7.9f}, {-4.0f, 0.3f, -7.8f}, {-4.0f, 0.3f, -8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Snake snake(c.start, c.heading, 90.0f, 8.0f, 1.0f);
        snake.advance(50);
        EXPECT_FALSE(snake.wrapAround(20.0f, 16.0f));
        // The straight so far and the marker at the start.
        EXPECT_EQ(snake.segments.size(), 2u);
        snake.advance(250);
        ASSERT_TRUE(snake.wrapAround(20.0f, 16.0f));
        EXPECT_VEC_NEAR(snake.position, c.wrapped, 1e-4f);
        // The marker begins a new run at the edge, so that no single straight stretches across the
        // whole floor from one side to the other.
        const auto& marker = static_cast<const ArcSegment&>(*snake.segments.front());
        ASSERT_TRUE(marker.isArc());
        EXPECT_TRUE(marker.isMarker());
        EXPECT_EQ(snake.currentArc, &marker);
        EXPECT_VEC_NEAR(marker.endPoint, c.edge, 1e-4f);
        // The next straight step joins the head to the edge point.
        snake.advance(100);
        EXPECT_FALSE(snake.segments.front()->isArc());
        const auto& joint = static_cast<const StraightSegment&>(*snake.segments.front());
        // In the first case the head has moved on from 9.8 to 9.7, and the straight behind it
        // reaches back 0.3 to the edge at 10, not just to where the wrap put the head.
        EXPECT_VEC_NEAR(joint.start(), c.edge, 1e-4f);
    }
}

TEST(SnakeWrap, TurnInProgressCarriesOnAcrossTheEdge) {
    struct Case {
        bool left;
        float endHeading;
    };
    for (const Case& c : {Case{true, 180.0f}, Case{false, 0.0f}}) {
        // The head starts 0.2 from the edge with a turn radius of 0.5, so it crosses after about
        // 24 degrees: 0.5 * sin 24 = 0.203. Some 66 degrees are left for the arc on the other
        // side.
        Snake snake(Vector3(-9.8f, 0, 0), 90.0f, 90.0f, 8.0f, 1.0f);
        if (c.left)
            snake.turnLeft();
        else
            snake.turnRight();
        // Bounds the loop, so a head that fails to cross the edge ends in failed checks and not in
        // a hang.
        int frames = 0;
        while (!snake.wrapAround(20.0f, 16.0f) && frames++ < 1000) snake.advance(10);
        // Both references stay valid through the rest of the turn: the head travels less than 1
        // unit in all, well within the body of 5, so no segment is cut away.
        const ArcSegment& carried = *snake.currentArc;
        const auto& before = static_cast<const ArcSegment&>(*snake.segments[1]);
        EXPECT_TRUE(c.left ? snake.turningLeft : snake.turningRight);
        EXPECT_NE(before.sweep, 0.0f);
        // Limits and sweeps carry the turn's sign, so one formula serves both sides: a right turn
        // gives about -90 - (-24) = -66.
        EXPECT_FLOAT_EQ(carried.turnLimit, before.turnLimit - before.sweep);
        EXPECT_NEAR(carried.endPoint.x, 10.0f, 1e-5f);
        while (snake.turningLeft || snake.turningRight) snake.advance(10);
        EXPECT_EQ(snake.heading, c.endHeading);
        EXPECT_FLOAT_EQ(before.sweep + carried.sweep, c.left ? 90.0f : -90.0f);
    }
}

// --- Guards ---------------------------------------------------------------------------------

TEST(SnakeGuard, ShortSnakesAndLongFramesStayFiniteAndKeepTheirBudget) {
    struct Case {
        const char* name;
        float length, turningAngle;
        int frameMs;
    };
    const Case cases[] = {
        {"five-second frames", 10.0f, 90.0f, 5000},
        {"five-second frames, wide turns", 8.0f, 300.0f, 5000},
        {"no body at all", 3.0f, 90.0f, 16},
        {"shorter than head and tail", 1.0f, 90.0f, 16},
        {"negative length", -4.0f, 45.0f, 40},
        {"zero turning angle", 8.0f, 0.0f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snake snake(Vector3(2, 0, 3), 30.0f, c.turningAngle, c.length, 4.0f);
        // The bound is one full turn circle, 2 * pi * 0.5 = 3.14. A length of 3 would leave a body
        // of 0 and a negative length less than that, so bodyLength has to keep to a minimum.
        EXPECT_GE(snake.bodyLength(), 2.0f * PI * snake.radius);
        // A turn lasts as long as its arc takes at the snake's speed, never longer.
        const float arcMs = 0.5f * std::fabs(c.turningAngle) * PI / 180.0f / 4.0f * 1000.0f;
        // 90 degrees at speed 4 take 196 ms, which is 12 whole frames of 16 ms, and the 2 on top
        // make 14. With frames of 5000 ms the limit is just 2.
        const int longestTurn = int(arcMs / float(c.frameMs)) + 2;
        int turnsStarted = 0, framesInTurn = 0;
        for (int frame = 0; frame < 400; ++frame) {
            // Waiting for a fourth frame leaves straight stretches between turns, and alternating
            // sides keeps the snake from only circling.
            if (!snake.turningLeft && !snake.turningRight && frame % 4 == 0) {
                if (turnsStarted++ % 2 == 0)
                    snake.turnLeft();
                else
                    snake.turnRight();
            }
            snake.advance(c.frameMs);
            // Counted after the advance, so a turn that starts and ends within one frame counts as
            // 0.
            framesInTurn = snake.turningLeft || snake.turningRight ? framesInTurn + 1 : 0;
            ASSERT_LE(framesInTurn, longestTurn);
            snake.wrapAround(20.0f, 16.0f);
            ASSERT_TRUE(std::isfinite(snake.position.x) && std::isfinite(snake.position.z));
            ASSERT_TRUE(snake.heading >= 0.0f && snake.heading < 360.0f) << snake.heading;
            for (const auto& s : snake.segments) ASSERT_GE(s->length, 0.0f);
            // While the body unrolls the chain is shorter than the body. It may never be longer,
            // apart from rounding, even when one frame covers 20 units.
            ASSERT_LE(chainLength(snake), snake.bodyLength() + 1e-3f);
            ASSERT_TRUE(std::isfinite(snake.tail->position.x));
        }
        // Even the frames of 16 ms add up to 400 * 0.016 * 4 = 25.6 units, far more than the body,
        // so by now it is fully unrolled and the lengths must agree.
        EXPECT_NEAR(chainLength(snake), snake.bodyLength(), 1e-3f);
    }
}

}  // namespace
