/*
 * Builds the snake's head as a stack of elliptical rings closed by a tip, plus a flat strip for
 * its shadow. The constructor only fixes the size, so buildMesh must run first or addShadow has no
 * strip to place. addShadow then carries the stored strip into the world through the caller's
 * frame.
 */
#include "SnakeHead.h"

#include <GL/gl.h>

#include <cmath>

#include "Heading.h"
#include "TubeMesh.h"

SnakeHead::SnakeHead(float radius_) : length(3.0f * radius_), radius(radius_) {}

void SnakeHead::buildMesh() {
    vertices.clear();
    triangles.clear();
    shadowStrip.clear();
    const float R = radius;
    // Leaves a third of a step for the tip: with 11 rings h is 3/31 of the length, so the last
    // ring sits at 30/31.
    const float h = 3.0f * length / float(3 * (rings - 1) + 1);

    auto addRing = [&](float a, float b, float e, float z, int i) {
        for (int k = 0; k < sides; ++k) {
            const float alpha = float(k) * 360.0f / float(sides) * DEG_TO_RAD;
            MeshVertex v;
            v.position = {a * std::cos(alpha), b * std::sin(alpha) + e, z};
            v.s = 1.0f - float(i) / float(rings);
            v.t = 0.25f - float(k) / float(sides);
            vertices.push_back(v);
        }
    };

    float a = R, b = R, e = 0.0f;
    for (int i = 0; i < rings; ++i) {
        // Each size builds on the ring before: with R = 1, a grows to about 1.257 at ring 4, then
        // shrinks to about 0.476 at ring 10.
        if (i >= 1 && i <= 4) {
            a += R / (5.0f * float(i + 1));
            b += R / (40.0f * float(i * i));
            e -= 0.085f * R;
        } else if (i >= 5) {
            a -= 0.0022f * R * float(i * i);
            b -= 0.00025f * R * float(i * i * i);
            e += 0.09f * R;
        }
        const float z = float(i) * h;
        addRing(a, b, e, z, i);
        shadowStrip.push_back({-a, 0.99f * R, z});
        shadowStrip.push_back({a, 0.99f * R, z});
    }
    // The tip: every vertex at one point below the snout's last ring.
    addRing(0.0f, 0.0f, e - 0.166f * R, length, rings);

    for (int i = 1; i <= rings; ++i)
        tube::addBand(triangles, vertices, i - 1, i, sides, tube::Winding::Head);
    tube::accumulateNormals(vertices, triangles);
    // Must follow accumulateNormals, which resets every normal; only the neck ring is replaced.
    tube::radialNormals(vertices, 0, sides);
}

void SnakeHead::addShadow(std::vector<Vector3>& shadow, const LocalFrame& frame) const {
    tube::addShadowTriangles(shadow, GL_TRIANGLE_STRIP, shadowStrip, &frame);
}
