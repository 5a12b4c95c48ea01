/*
 * Turns pointer moves into rotations. dragTo() lifts the last and the new pointer position onto
 * the ball, makes the turn lastQuat from them and adds it to curQuat, from which
 * transposedMatrix() builds the matrix. startDrag() must come before the first dragTo(), or that
 * step is measured from an old position.
 */
#include "Trackball.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kRadius = 0.8f;

// Lifts a point of the [-1, 1] square onto the ball, or onto the
// hyperbolic sheet outside r / sqrt(2).
float lift(float px, float py) {
    const float d = std::sqrt(px * px + py * py);
    // The bound is 0.8 / sqrt(2), where both surfaces have the height 0.5657, so a drag across it
    // does not jump.
    if (d < 0.56568545f) return std::sqrt(kRadius * kRadius - d * d);
    return 0.32f / d;
}
}  // namespace

Quaternion Trackball::rotationBetween(int x0, int y0, int x1, int y1) const {
    const float w = float(width), h = float(height);
    // In a pane 200 wide, x 150 gives 0.5. Window y runs downwards, so its sign is turned.
    const float p1x = (2.0f * x0 - w) / w, p1y = (h - 2.0f * y0) / h;
    const float p2x = (2.0f * x1 - w) / w, p2y = (h - 2.0f * y1) / h;
    if (p1x == p2x && p1y == p2y) return Quaternion();
    const float p1z = lift(p1x, p1y), p2z = lift(p2x, p2y);
    // axis = P2 x P1
    float ax = p2y * p1z - p2z * p1y;
    float ay = p2z * p1x - p2x * p1z;
    float az = p2x * p1y - p2y * p1x;
    const float dx = p1x - p2x, dy = p1y - p2y, dz = p1z - p2z;
    // Two points on the ball are 2 * 0.8 * sin(phi / 2) apart, hence the factor 1 / 1.6. Out on
    // the sheet the distance can exceed 1.6, which asin could not take without the clamp.
    const float t = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz) * 0.625f, -1.0f, 1.0f);
    const float phi = 2.0f * std::asin(t);
    const float length = std::sqrt(ax * ax + ay * ay + az * az);
    if (length > 0) {
        ax /= length;
        ay /= length;
        az /= length;
    }
    const float s = std::sin(phi / 2.0f);
    return {ax * s, ay * s, az * s, std::cos(phi / 2.0f)};
}

Quaternion Trackball::add(const Quaternion& a, const Quaternion& b) {
    Quaternion r;
    r.x = a.x * b.w + b.x * a.w + (b.y * a.z - b.z * a.y);
    r.y = a.y * b.w + b.y * a.w + (b.z * a.x - b.x * a.z);
    r.z = a.z * b.w + b.z * a.w + (b.x * a.y - b.y * a.x);
    r.w = a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z);
    if (++additions_ > 97) {
        additions_ = 0;
        const float squares = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
        r.x /= squares;
        r.y /= squares;
        r.z /= squares;
        r.w /= squares;
    }
    return r;
}

void Trackball::dragTo(int x, int y) {
    changed = !(x == lastX && y == lastY);
    if (changed) lastQuat = rotationBetween(lastX, lastY, x, y);
    lastX = x;
    lastY = y;
    // With the axis P2 x P1 the quaternions hold the inverse of the turn seen, and the transposed
    // matrix inverts it back. That also reverses the product, so the newest turn acts on the scene
    // after the earlier ones.
    if (changed) curQuat = add(lastQuat, curQuat);
}

void Trackball::transposedMatrix(float m[16]) const {
    const float x = curQuat.x, y = curQuat.y, z = curQuat.z, w = curQuat.w;
    const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                           {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                           {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    // Column-major storage of R^T puts R's rows in the columns' places.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i * 4 + j] = (i < 3 && j < 3) ? r[i][j] : (i == j ? 1.0f : 0.0f);
}
