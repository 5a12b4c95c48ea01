// The preview's trackball: the turn of a drag, its sheet beyond the ball's
// rim, the accumulated orientation and its renormalisation, and the matrix.

#include <gtest/gtest.h>

#include <cmath>

#include "Trackball.h"

namespace {

void expectQuaternion(const Quaternion& q, float x, float y, float z, float w) {
    EXPECT_NEAR(q.x, x, 1e-5f);
    EXPECT_NEAR(q.y, y, 1e-5f);
    EXPECT_NEAR(q.z, z, 1e-5f);
    EXPECT_NEAR(q.w, w, 1e-5f);
}

TEST(Trackball, TurnOfADrag) {
    Trackball ball;
    ball.setSize(200, 200);
    // No movement, no turn.
    expectQuaternion(ball.rotationBetween(30, 40, 30, 40), 0, 0, 0, 1);
    // From the centre (on the ball at z 0.8) half way to the right edge (on
    // the ball at z sqrt(0.39)): a turn about -y; t = 0.625 |P1 - P2|.
    expectQuaternion(ball.rotationBetween(100, 100, 150, 100), 0, -0.3311912f, 0, 0.9435637f);
    // Up the window is +y: with the axis P2 x P1 a drag upwards turns about
    // +x, by as much as the same drag to the right.
    const Quaternion up = ball.rotationBetween(100, 100, 100, 50);
    EXPECT_NEAR(up.x, 0.3311912f, 1e-5f);
    EXPECT_NEAR(up.y, 0, 1e-6f);
    // From the centre to a corner: the corner lies on the sheet z = 0.32 / d.
    const float d = std::sqrt(2.0f), z = 0.32f / d;
    const float t = std::min(1.0f, 0.625f * std::sqrt(2.0f + (0.8f - z) * (0.8f - z)));
    const Quaternion corner = ball.rotationBetween(100, 100, 200, 0);
    EXPECT_NEAR(std::sqrt(corner.x * corner.x + corner.y * corner.y + corner.z * corner.z), t,
                1e-5f);
    EXPECT_NEAR(corner.w, std::cos(std::asin(t)), 1e-5f);
}

TEST(Trackball, DragStepsAddUpAndStillPointsChangeNothing) {
    Trackball ball;
    ball.setSize(200, 200);
    ball.startDrag(100, 100);
    ball.dragTo(150, 100);
    EXPECT_TRUE(ball.changed);
    expectQuaternion(ball.curQuat, 0, -0.3311912f, 0, 0.9435637f);
    ball.dragTo(150, 100);
    EXPECT_FALSE(ball.changed);
    expectQuaternion(ball.curQuat, 0, -0.3311912f, 0, 0.9435637f);
    // Back to the start: the two turns cancel.
    ball.dragTo(100, 100);
    expectQuaternion(ball.curQuat, 0, 0, 0, 1);
    ball.dragTo(150, 100);
    ball.reset();
    expectQuaternion(ball.curQuat, 0, 0, 0, 1);
}

TEST(Trackball, EveryNinetyEighthAdditionDividesBySquaredLength) {
    Trackball ball;
    const Quaternion grown{0, 0, 0, 1.01f}, none;
    for (int i = 1; i <= 97; ++i) ASSERT_FLOAT_EQ(ball.add(grown, none).w, 1.01f) << i;
    EXPECT_FLOAT_EQ(ball.add(grown, none).w, 1.01f / (1.01f * 1.01f));
    EXPECT_FLOAT_EQ(ball.add(grown, none).w, 1.01f);
}

TEST(Trackball, SceneTurnsByTheTransposedRotation) {
    Trackball ball;
    const float s = std::sqrt(0.5f);
    ball.curQuat = {0, s, 0, s};  // a quarter turn about y
    float m[16];
    ball.transposedMatrix(m);
    // R takes x to -z; its transpose, stored by columns, takes x to +z.
    const float expected[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
}

}  // namespace
