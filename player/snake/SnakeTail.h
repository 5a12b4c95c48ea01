#pragma once

#include <vector>

#include "LocalFrame.h"
#include "MeshTriangle.h"
#include "MeshVertex.h"
#include "Vector3.h"

// The tail's mesh: six rings that taper to a point while all resting on the floor. It hangs
// from `position`, where it joins the body, backwards against the direction of `heading`.
class SnakeTail {
public:
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
    float length;
    float radius;
    float heading;  // degrees
    float textureRate;
    Vector3 position;
    int rings = 5;  // bands; there is one ring more
    int sides = 10;
    std::vector<Vector3> shadowStrip;  // triangle strip, local frame

    SnakeTail(const Vector3& position, float heading, float radius, float textureRate);

    void buildMesh();
    // Where the mesh is drawn: origin at the joint on the tube's axis, +z pointing away from
    // the body.
    LocalFrame frame() const;
    // Appends the shadow's triangles, in the world.
    void addShadow(std::vector<Vector3>& triangles) const;
};
