#pragma once

#include "BodySegment.h"

// A straight run of the body, from its start point forward to `endPoint` along `endHeading`.
// Growing it only moves the far ring of its mesh.
class StraightSegment : public BodySegment {
public:
    StraightSegment(const Vector3& endPoint, float endHeading, float length, float radius = 0.5f,
                    float textureRate = 0.3f);

    void addShadow(std::vector<Vector3>& triangles) const override;
    void buildMesh() override;
    bool isArc() const override { return false; }
    void updateMesh() override;
    void setLength(float newLength) override { length = newLength; }
    LocalFrame frame() const override;

    // endPoint - length * d(endHeading): the end nearer the tail.
    Vector3 start() const;
};
