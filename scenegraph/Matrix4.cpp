/*
 * Builds the identity, transposes in place, multiplies, and finds the determinant by summing row
 * 0's entries times their 3x3 minors with alternating signs.
 */
#include "Matrix4.h"

#include <utility>

Matrix4::Matrix4() {
    // The diagonal is at indices 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix4::transpose() {
    // Starting past the diagonal swaps each pair once; a second swap would undo the first.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(m[4 * r + c], m[4 * c + r]);
}

Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
            out.at(i, j) = s;
        }
    return out;
}

namespace {
// Determinant of the 3x3 minor that leaves out row 0 and column `skip`.
float minor3(const Matrix4& a, int skip) {
    int cols[3];
    // Skip 1 gives columns 0, 2, 3.
    for (int c = 0, n = 0; c < 4; ++c)
        if (c != skip) cols[n++] = c;
    auto e = [&](int r, int k) { return a.at(r, cols[k]); };
    return e(1, 0) * (e(2, 1) * e(3, 2) - e(2, 2) * e(3, 1)) -
           e(1, 1) * (e(2, 0) * e(3, 2) - e(2, 2) * e(3, 0)) +
           e(1, 2) * (e(2, 0) * e(3, 1) - e(2, 1) * e(3, 0));
}
}  // namespace

float Matrix4::determinant() const {
    float d = 0.0f;
    for (int c = 0; c < 4; ++c) {
        float term = at(0, c) * minor3(*this, c);
        d += (c % 2 == 0) ? term : -term;
    }
    return d;
}
