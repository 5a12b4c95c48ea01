#pragma once

#include "Vector3.h"

// One vertex of a snake mesh: position, normal and skin coordinates (s along the body,
// t around it).
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    float s = 0.0f;
    float t = 0.0f;
};
