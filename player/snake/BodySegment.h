#pragma once

#include <vector>

#include "LocalFrame.h"
#include "MeshTriangle.h"
#include "MeshVertex.h"
#include "Vector3.h"

// One piece of the snake's body path, a straight run or a circular arc, with its own tube
// mesh. Its end nearer the head is `endPoint`, travelled at `endHeading`.
class BodySegment {
public:
    // The mesh, in the segment's local frame.
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
    float endHeading = 0.0f;   // degrees
    float radius = 0.5f;       // tube radius
    float textureRate = 0.3f;  // skin repeats per unit of length
    Vector3 endPoint;
    Vector3 startPoint;  // kept by arcs only
    int sides = 10;
    float length = 0.0f;

    BodySegment(const Vector3& endPoint, float endHeading, float length, float radius,
                float textureRate);
    virtual ~BodySegment() = default;
    BodySegment(const BodySegment&) = delete;
    BodySegment& operator=(const BodySegment&) = delete;

    // Appends the shadow's triangles, in the world.
    virtual void addShadow(std::vector<Vector3>& triangles) const = 0;
    // Builds the mesh from scratch.
    virtual void buildMesh() = 0;
    virtual bool isArc() const = 0;
    // Brings the mesh in line with a changed length or end point.
    virtual void updateMesh() = 0;
    virtual void setLength(float length) = 0;

    // Where the mesh is drawn.
    virtual LocalFrame frame() const = 0;
};
