#pragma once

#include "Vector3.h"

// A triangle of a snake mesh: three indices into the mesh's vertex array and the face normal
// (v1 - v0) x (v2 - v0), left unnormalized.
struct MeshTriangle {
    int v[3] = {0, 0, 0};
    Vector3 normal;
};
