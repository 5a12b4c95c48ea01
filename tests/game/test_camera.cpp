// The free camera's fly-in and crash push-back, the follow camera (the GL
// side of the free view: test_scene.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "Camera.h"
#include "GameTestSupport.h"

namespace {
// Glides in steps of dt until the glide ends; the milliseconds it took.
int glideToEnd(Camera& camera, CameraGlide& glide, int dt, const Vector3* lookedAt = nullptr) {
    int ms = 0;
    glideStep(camera, glide, dt);  // the first step does not move
    while (glide.active && ms < 100000) {
        glideStep(camera, glide, dt);
        ms += dt;
        if (lookedAt) {
            const Vector3 p = camera.lookedAt();
            EXPECT_NEAR(p.x, lookedAt->x, 1e-3);
            EXPECT_NEAR(p.y, lookedAt->y, 1e-3);
            EXPECT_NEAR(p.z, lookedAt->z, 1e-3);
        }
    }
    return ms;
}

void expectAt(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3);
    EXPECT_NEAR(v.y, y, 1e-3);
    EXPECT_NEAR(v.z, z, 1e-3);
}
}  // namespace

TEST(CameraTest, FlyInOverFloor) {
    Camera camera;
    CameraGlide glide;
    startFlyIn(camera, glide, 40, 30);
    expectAt(camera.position, 0, 200, 60);
    expectAt(camera.lookedAt(), 0, 0, 0);
    EXPECT_FLOAT_EQ(glide.speed, 40.0f / 300.0f);
    glideStep(camera, glide, 500);
    expectAt(camera.position, 0, 200, 60);  // first step: no move
    const Vector3 origin(0, 0, 0);
    int ms = glideToEnd(camera, glide, 10, &origin);
    expectAt(camera.position, 0, 40, 40);
    EXPECT_NEAR(ms, 1200, 20);
}

TEST(CameraTest, CrashPushBackGlidesHome) {
    Camera camera;
    CameraGlide glide;
    startFlyIn(camera, glide, 40, 30);
    glideStep(camera, glide, 0);
    glideStep(camera, glide, 100000);  // a long frame ends the glide at its target
    EXPECT_FALSE(glide.active);
    expectAt(camera.position, 0, 40, 40);

    const Vector3 target = camera.lookedAt();
    startPushBack(camera, glide, 40, 30);
    expectAt(camera.position, 2, 42, 41.5f);
    expectAt(camera.lookedAt(), target.x, target.y, target.z);
    const int ms = glideToEnd(camera, glide, 10, &target);
    expectAt(camera.position, 0, 40, 40);
    EXPECT_NEAR(ms, 320, 20);
}

TEST(CameraTest, FollowViewRidesBehindAndAboveHead) {
    const struct {
        float heading;
        Vector3 back;  // unit vector from the head back along the way
    } cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const Vector3 head(3, 0, -2);
        const FollowView v = followView(head, c.heading, 40, 30);
        expectAt(v.eye, 3 + 16 * c.back.x, 16, -2 + 16 * c.back.z);
        expectAt(v.centre, 3 - c.back.x, 0, -2 - c.back.z);
    }
}

TEST_F(GameTest, LevelLoadStartsFlyInAndCrashPushesBack) {
    LevelFixture fixture;
    fixture.width = 40;
    fixture.heigth = 30;
    fixture.wall(0, -4, 10, 1);
    startTraining(fixture);
    expectAt(game->camera.position, 0, 200, 60);
    EXPECT_TRUE(game->glide.active);
    // The glide runs while paused.
    game->gameStep(16);
    game->gameStep(3000);
    expectAt(game->camera.position, 0, 40, 40);
    game->keyPressed(' ');
    ASSERT_TRUE(runUntil([&] { return game->paused; }));
    expectAt(game->camera.position, 2, 42, 41.5f);
}
