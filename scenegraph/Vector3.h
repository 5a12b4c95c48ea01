/*
 * Componentwise float arithmetic: the operators build new vectors, except +=, which changes its
 * left side and returns it for chaining.
 */
#pragma once

// Three floats: a position, a direction or a colour.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    // Perpendicular vectors give 0; a vector with itself gives its squared length.
    float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
};
