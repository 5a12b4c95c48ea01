/*
 * Builds one matrix per mesh piece and applies it either on the CPU or through OpenGL.
 */
#include "LocalFrame.h"

#include <GL/gl.h>

#include <cmath>

#include "Heading.h"

LocalFrame::LocalFrame(const Vector3& origin, float headingDeg, float shiftX, bool flipYZ) {
    // Same as glTranslate(origin) * glRotate(heading, 0, 1, 0) * glTranslate(shiftX, 0, 0)
    // * diag(1, f, f), f = -1 when flipped.
    const float h = headingDeg * DEG_TO_RAD;
    const float c = std::cos(h), s = std::sin(h);
    // Negating y and z together is a half turn about x, not a mirror, so triangle winding is kept.
    const float f = flipYZ ? -1.0f : 1.0f;
    const float columns[16] = {
        c,
        0.0f,
        -s,
        0.0f,  // local x
        0.0f,
        f,
        0.0f,
        0.0f,  // local y
        f * s,
        0.0f,
        f * c,
        0.0f,  // local z
        origin.x + c * shiftX,
        origin.y,
        origin.z - s * shiftX,
        1.0f,
    };
    for (int i = 0; i < 16; ++i) m_[i] = columns[i];
}

// Elements 12 to 14 hold the translation, so they are added without a factor.
Vector3 LocalFrame::toWorld(const Vector3& p) const {
    return {m_[0] * p.x + m_[4] * p.y + m_[8] * p.z + m_[12],
            m_[1] * p.x + m_[5] * p.y + m_[9] * p.z + m_[13],
            m_[2] * p.x + m_[6] * p.y + m_[10] * p.z + m_[14]};
}

// Without scaling in the matrix, a unit normal stays a unit normal.
Vector3 LocalFrame::turnToWorld(const Vector3& d) const {
    return {m_[0] * d.x + m_[4] * d.y + m_[8] * d.z, m_[1] * d.x + m_[5] * d.y + m_[9] * d.z,
            m_[2] * d.x + m_[6] * d.y + m_[10] * d.z};
}

void LocalFrame::multiplyGL() const {
    glMultMatrixf(m_);
}
