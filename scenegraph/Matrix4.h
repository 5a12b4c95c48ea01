#pragma once

// A 4x4 matrix of floats in row-major order: entry (r, c) is m[4r + c], the
// translation sits in column 3 (entries 3, 7, 11). OpenGL wants column-major,
// so a Matrix4 is transposed on its way to and from GL.
struct Matrix4 {
    float m[16];

    Matrix4();  // identity
    static Matrix4 identity() { return Matrix4(); }

    float& at(int row, int col) { return m[4 * row + col]; }
    float at(int row, int col) const { return m[4 * row + col]; }

    void transpose();
    Matrix4 operator*(const Matrix4& b) const;
    float determinant() const;  // cofactor expansion along row 0
};
