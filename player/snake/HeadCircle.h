#pragma once

// A circle in the floor plane (x, z) carried in front of the snake's head for the collision
// tests.
struct HeadCircle {
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float radius = 0.0f;
};
