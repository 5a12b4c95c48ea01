#pragma once

#include <vector>

#include "BodySegment.h"

// A circular arc of the body: a turn in progress or done, swept on a circle of radius
// `turnRadius` from the fixed `startPoint`. An arc with turnLimit 0 and no sweep is a marker
// that only records where a straight run begins. Every change rebuilds the mesh.
class ArcSegment : public BodySegment {
public:
    float turnRadius = 0.5f;
    float turnLimit = 0.0f;  // degrees: + for a left turn, - for a right turn, 0 for a marker
    float sweep = 0.0f;      // degrees turned so far, signed like the turn
    int ringCount = 0;       // bands of the mesh
    std::vector<Vector3> shadowOutline;  // fan centre, then the outer edge ring by ring

    // A new arc at `point` (start and end) with no sweep.
    ArcSegment(const Vector3& point, float endHeading, float turnLimit, float radius = 0.5f,
               float textureRate = 0.3f);

    void addShadow(std::vector<Vector3>& triangles) const override;
    void buildMesh() override {}
    bool isArc() const override { return true; }
    void updateMesh() override;
    // Stores the length and the sweep that goes with it; the end point stays.
    void setLength(float newLength) override;
    LocalFrame frame() const override;

    bool isMarker() const { return turnLimit == 0.0f; }
    // The heading at the start: endHeading - sweep.
    float startHeading() const { return endHeading - sweep; }
    // The start point worked out backwards from the end point, heading and sweep.
    Vector3 startFromEnd() const;
};
