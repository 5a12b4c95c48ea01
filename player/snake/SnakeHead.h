#pragma once

#include <vector>

#include "LocalFrame.h"
#include "MeshTriangle.h"
#include "MeshVertex.h"
#include "Vector3.h"

// The head's mesh: eleven rings that widen behind the eyes and narrow to the snout, and a
// tip. It has no place of its own; the snake draws it at its head position and heading. In
// its local frame the origin is the neck centre, +z runs towards the snout and +y downwards.
class SnakeHead {
public:
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
    float length;
    float radius;
    int rings = 11;
    int sides = 10;
    std::vector<Vector3> shadowStrip;  // triangle strip, local frame

    explicit SnakeHead(float radius);

    void buildMesh();
    // Appends the shadow's triangles, placed by `frame` (where the snake draws the head).
    void addShadow(std::vector<Vector3>& triangles, const LocalFrame& frame) const;
};
