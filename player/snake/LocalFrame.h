#pragma once

#include "Vector3.h"

// Where a snake piece's mesh sits in the world: local coordinates are optionally turned
// round (y and z negated, as for the head), moved by `shiftX` along local x, rotated by the
// heading about the y axis and moved to `origin`. The same matrix serves drawing and the
// geometry queries, so both always agree.
class LocalFrame {
public:
    LocalFrame(const Vector3& origin, float headingDeg, float shiftX = 0.0f, bool flipYZ = false);

    Vector3 toWorld(const Vector3& local) const;
    // A direction (a normal) turned into the world, not moved.
    Vector3 turnToWorld(const Vector3& local) const;
    // Multiplies the current GL matrix by this frame.
    void multiplyGL() const;
    // Column-major, as OpenGL takes it.
    const float* matrix() const { return m_; }

private:
    float m_[16];
};
