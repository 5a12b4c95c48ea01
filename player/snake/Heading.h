#pragma once

#include <cmath>

#include "Vector3.h"

// Headings are degrees about the +y axis. Heading 0 moves towards -z, 90 towards -x, 180
// towards +z and 270 towards +x; a larger heading is a turn to the left.

constexpr float DEG_TO_RAD = 3.14159265358979323846f / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / 3.14159265358979323846f;

// Unit direction of travel for a heading: (-sin h, 0, -cos h).
inline Vector3 headingDirection(float headingDeg) {
    float h = headingDeg * DEG_TO_RAD;
    return {-std::sin(h), 0.0f, -std::cos(h)};
}

// Unit normal to the left of a heading: (-cos h, 0, sin h), the direction of heading + 90.
inline Vector3 headingLeftNormal(float headingDeg) {
    float h = headingDeg * DEG_TO_RAD;
    return {-std::cos(h), 0.0f, std::sin(h)};
}

// Brings a heading that left [0, 360) by less than one turn back into it and snaps values
// within 0.001 of 180 or 360 onto 180 and 0, so that the steering keys find them again.
inline float normalizeHeading(float heading) {
    if (heading < 0.0f) heading += 360.0f;
    if (heading >= 360.0f) heading -= 360.0f;
    if (std::fabs(heading - 180.0f) <= 0.001f) heading = 180.0f;
    if (std::fabs(heading - 360.0f) <= 0.001f) heading = 0.0f;
    return heading;
}
