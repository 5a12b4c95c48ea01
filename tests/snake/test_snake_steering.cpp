#include <gtest/gtest.h>

#include "SnakeTestSupport.h"
#include "Steering.h"

namespace {

constexpr int LEFT = STEER_KEY_LEFT, UP = STEER_KEY_UP, RIGHT = STEER_KEY_RIGHT,
              DOWN = STEER_KEY_DOWN;
constexpr Turn L = Turn::Left, R = Turn::Right, N = Turn::None;

struct SteeringCase {
    int key;
    bool relative;
    float heading;
    float turningAngle;
    Turn expected;
};

TEST(Steering, ClassicArrowsNameFloorDirections) {
    // Rows: key; columns: heading 0, 90, 180, 270.
    const struct {
        int key;
        Turn at[4];
    } table[] = {
        {LEFT, {L, N, R, N}},
        {UP, {N, R, N, L}},
        {RIGHT, {R, N, L, N}},
        {DOWN, {N, L, N, R}},
    };
    const float headings[4] = {0.0f, 90.0f, 180.0f, 270.0f};
    for (const auto& row : table)
        for (int h = 0; h < 4; ++h)
            for (float off : {0.0f, 0.0009f, -0.0009f}) {
                const float heading = headings[h] + off < 0.0f ? 360.0f + off : headings[h] + off;
                EXPECT_EQ(steeringTurn(row.key, false, heading, 90.0f + off), row.at[h])
                    << "key " << row.key << " heading " << heading;
            }
}

TEST(Steering, RelativeInputAndOtherAnglesTurnToTheSnakesOwnSide) {
    const SteeringCase cases[] = {
        // Relative input: left and right only, at any heading.
        {LEFT, true, 0.0f, 90.0f, L},
        {RIGHT, true, 90.0f, 90.0f, R},
        {LEFT, true, 45.0f, 90.0f, L},
        {UP, true, 90.0f, 90.0f, N},
        {DOWN, true, 270.0f, 90.0f, N},
        // Classic chosen, but the turning angle is not 90: relative after all.
        {LEFT, false, 180.0f, 45.0f, L},
        {RIGHT, false, 0.0f, 45.0f, R},
        {UP, false, 90.0f, 45.0f, N},
        {DOWN, false, 270.0f, 45.0f, N},
        {LEFT, false, 180.0f, 90.002f, L},
        // Classic, heading between the four directions (a turn in progress): nothing.
        {LEFT, false, 45.0f, 90.0f, N},
        {UP, false, 90.002f, 90.0f, N},
        // Keys that are not arrows.
        {'a', false, 0.0f, 90.0f, N},
        {'a', true, 0.0f, 90.0f, N},
    };
    for (const SteeringCase& c : cases)
        EXPECT_EQ(steeringTurn(c.key, c.relative, c.heading, c.turningAngle), c.expected)
            << "key " << c.key << " relative " << c.relative << " heading " << c.heading
            << " angle " << c.turningAngle;
}

TEST(Steering, SteerStartsTheTurnOnTheSnake) {
    Snake snake(Vector3(0, 0, 0), 90.0f, 90.0f, 8.0f, 2.0f);
    steer(snake, UP, false);  // heading 90, up: a right turn
    EXPECT_TRUE(snake.turningRight);
    EXPECT_FLOAT_EQ(snake.currentArc->turnLimit, -90.0f);

    Snake other(Vector3(0, 0, 0), 90.0f, 90.0f, 8.0f, 2.0f);
    steer(other, RIGHT, false);  // at right angles to nothing: ignored
    EXPECT_FALSE(other.turningLeft || other.turningRight);
    EXPECT_EQ(other.segments.size(), 1u);
}

}  // namespace
