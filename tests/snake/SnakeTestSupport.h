#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Heading.h"
#include "Snake.h"

// Small helpers shared by the snake tests.

inline float chainLength(const Snake& snake) {
    float sum = 0.0f;
    for (const auto& segment : snake.segments) sum += segment->length;
    return sum;
}

inline float distance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return std::sqrt(d.dot(d));
}

#define EXPECT_VEC_NEAR(a, b, tol)                              \
    do {                                                        \
        const Vector3 va_ = (a), vb_ = (b);                     \
        EXPECT_NEAR(va_.x, vb_.x, tol) << "x of " #a " vs " #b; \
        EXPECT_NEAR(va_.y, vb_.y, tol) << "y of " #a " vs " #b; \
        EXPECT_NEAR(va_.z, vb_.z, tol) << "z of " #a " vs " #b; \
    } while (0)

// Advances in frames of `stepMs` until `totalMs` have passed.
inline void runFor(Snake& snake, int totalMs, int stepMs = 10) {
    for (int t = 0; t < totalMs; t += stepMs) snake.advance(std::min(stepMs, totalMs - t));
}

// Starts a turn and advances in small frames until it is over.
inline void makeTurn(Snake& snake, bool left, int stepMs = 10) {
    if (left)
        snake.turnLeft();
    else
        snake.turnRight();
    for (int guard = 0; (snake.turningLeft || snake.turningRight) && guard < 100000; ++guard)
        snake.advance(stepMs);
}

// A turn program: 'L' and 'R' turn, a digit d runs straight for d units.
inline void drive(Snake& snake, const char* program, int stepMs = 10) {
    for (const char* c = program; *c; ++c) {
        if (*c == 'L' || *c == 'R')
            makeTurn(snake, *c == 'L', stepMs);
        else
            runFor(snake, int((*c - '0') * 1000.0f / snake.speed), stepMs);
    }
}
