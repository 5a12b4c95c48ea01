/*
 * Builds the snake's tail as rings of shrinking radius, with a flat strip for its shadow. The mesh
 * and the strip stay in local coordinates and exist only after buildMesh. frame() places them from
 * the current position and heading, so moving the tail needs no rebuild.
 */
#include "SnakeTail.h"

#include <GL/gl.h>

#include <cmath>

#include "Heading.h"
#include "TubeMesh.h"

SnakeTail::SnakeTail(const Vector3& position_, float heading_, float radius_, float textureRate_)
    : length(3.0f * radius_),
      radius(radius_),
      heading(heading_),
      textureRate(textureRate_),
      position(position_) {}

LocalFrame SnakeTail::frame() const {
    // The position lies at floor level; adding the radius lifts the origin to the tube's axis.
    return LocalFrame(position + Vector3(0.0f, radius, 0.0f), heading);
}

void SnakeTail::buildMesh() {
    vertices.clear();
    triangles.clear();
    shadowStrip.clear();
    const float R = radius;
    const float shadowY = -0.99f * R;
    shadowStrip.push_back({0.0f, shadowY, 0.0f});

    float c = R, c2 = R;
    for (int i = 0; i <= rings; ++i) {
        if (i <= 2) {
            c = R - 0.025f * float(i * i);  // an absolute step, whatever the radius
            c2 = c;
        } else {
            // c2 stays at ring 2's radius, so three equal steps reach zero: R = 0.5 gives 0.5,
            // 0.475, 0.4, 0.267, 0.133, 0.
            c -= c2 / 3.0f;
        }
        // Rounding in those subtractions could leave the tip's radius slightly negative.
        if (i == rings) c = std::fmax(c, 0.0f);
        const float z = float(i) * length / float(rings);
        for (int k = 0; k < sides; ++k) {
            const float alpha = float(k) * 360.0f / float(sides) * DEG_TO_RAD;
            MeshVertex v;
            // Every ring touches the bottom line y = -R.
            v.position = {c * std::cos(alpha), c - R - c * std::sin(alpha), z};
            v.s = float(i) * textureRate * length / float(rings);
            v.t = -float(k) / float(sides);
            vertices.push_back(v);
        }
        shadowStrip.push_back({-c, shadowY, z});
        // At the tip both edges meet, so one point ends the strip.
        if (i < rings) shadowStrip.push_back({c, shadowY, z});
    }

    for (int i = 1; i <= rings; ++i)
        tube::addBand(triangles, vertices, i - 1, i, sides, tube::Winding::Tube);
    tube::accumulateNormals(vertices, triangles);
    tube::radialNormals(vertices, 0, sides);
}

void SnakeTail::addShadow(std::vector<Vector3>& shadow) const {
    const LocalFrame place = frame();
    tube::addShadowTriangles(shadow, GL_TRIANGLE_STRIP, shadowStrip, &place);
}
