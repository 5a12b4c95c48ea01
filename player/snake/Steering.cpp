#include "Steering.h"

#include <cmath>

#include "Snake.h"

namespace {

bool near(float a, float b) {
    return std::fabs(a - b) <= 0.001f;
}

// The floor heading an arrow names in classic input, or -1.
float keyHeading(int key) {
    switch (key) {
        case STEER_KEY_UP:
            return 0.0f;
        case STEER_KEY_LEFT:
            return 90.0f;
        case STEER_KEY_DOWN:
            return 180.0f;
        case STEER_KEY_RIGHT:
            return 270.0f;
        default:
            return -1.0f;
    }
}

}  // namespace

Turn steeringTurn(int key, bool relativeInput, float heading, float turningAngle) {
    if (relativeInput || !near(turningAngle, 90.0f)) {
        if (key == STEER_KEY_LEFT) return Turn::Left;
        if (key == STEER_KEY_RIGHT) return Turn::Right;
        return Turn::None;
    }
    const float target = keyHeading(key);
    if (target < 0.0f) return Turn::None;
    // The target lies a quarter turn to the left or to the right of the heading, or the key
    // is ignored.
    for (float h : {0.0f, 90.0f, 180.0f, 270.0f}) {
        if (!near(heading, h) && !(h == 0.0f && near(heading, 360.0f))) continue;
        const float left = std::fmod(h + 90.0f, 360.0f);
        const float right = std::fmod(h + 270.0f, 360.0f);
        if (target == left) return Turn::Left;
        if (target == right) return Turn::Right;
        return Turn::None;
    }
    return Turn::None;
}

void steer(Snake& snake, int key, bool relativeInput) {
    switch (steeringTurn(key, relativeInput, snake.heading, snake.turningAngle)) {
        case Turn::Left:
            snake.turnLeft();
            break;
        case Turn::Right:
            snake.turnRight();
            break;
        case Turn::None:
            break;
    }
}
