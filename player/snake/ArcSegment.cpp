/*
 * Builds a curved piece of a tube as rings of vertices around a turning centre, together with its
 * flat shadow. The piece is anchored at its end point: setLength turns a length into a signed
 * sweep angle, and the start is worked out backwards from the end. The mesh is in local
 * coordinates that frame() places in the world, and it follows a new length only after updateMesh.
 */
#include "ArcSegment.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "Heading.h"
#include "TubeMesh.h"

ArcSegment::ArcSegment(const Vector3& point, float endHeading_, float turnLimit_, float radius_,
                       float textureRate_)
    : BodySegment(point, endHeading_, 0.0f, radius_, textureRate_),
      turnRadius(radius_),
      turnLimit(turnLimit_) {
    updateMesh();
}

// Arc length over radius gives the angle: length 1 on a turnRadius of 0.5 is 2 radians, a sweep of
// about 114.6 degrees, negative for a right turn. turnRadius must not be zero.
void ArcSegment::setLength(float newLength) {
    length = newLength;
    const float side = turnLimit >= 0.0f ? 1.0f : -1.0f;
    sweep = side * (newLength / turnRadius) * RAD_TO_DEG;
}

// Steps back from the end along its heading, then sideways towards the turning centre. After a
// quarter turn both steps equal turnRadius.
Vector3 ArcSegment::startFromEnd() const {
    const float phi = std::fabs(sweep) * DEG_TO_RAD;
    const float side = turnLimit > 0.0f ? 1.0f : -1.0f;
    return endPoint - headingDirection(endHeading) * (turnRadius * std::sin(phi)) +
           headingLeftNormal(endHeading) * (side * turnRadius * (1.0f - std::cos(phi)));
}

LocalFrame ArcSegment::frame() const {
    // Local origin at the turning centre: to the left of the end point for a left arc, to the
    // right for a right arc.
    const float shift = sweep > 0.0f ? -turnRadius : turnRadius;
    // Raised by radius, so the tube's underside rests at the height of endPoint.
    return LocalFrame(endPoint + Vector3(0.0f, radius, 0.0f), endHeading, shift);
}

void ArcSegment::updateMesh() {
    vertices.clear();
    triangles.clear();
    shadowOutline.clear();
    const float R = radius;
    const float rho = turnRadius;
    // The hub of the shadow fan, at the turning centre; 0.99 keeps the shadow just above the
    // tube's lowest level.
    shadowOutline.push_back({0.0f, -0.99f * R, 0.0f});
    ringCount = 0;
    if (sweep == 0.0f) return;

    const float phi = std::fabs(sweep);
    const float bands = phi / 18.0f;
    const float whole = std::floor(bands);
    // A sweep too small for a band of its own still gets one: the rings at 0 and at phi.
    ringCount = std::max(1, int(whole) + (bands - whole > 0.00001f ? 1 : 0));
    // Equal shares per band, so s runs from 0 at the end point to textureRate * length at the
    // start.
    const float sigma = textureRate * length / float(ringCount);
    const bool left = sweep > 0.0f;

    std::vector<float> cosH(static_cast<size_t>(sides)), sinH(static_cast<size_t>(sides));
    for (int k = 0; k < sides; ++k) {
        const float h = float(k) * 360.0f / float(sides) * DEG_TO_RAD;
        cosH[k] = std::cos(h);
        sinH[k] = std::sin(h);
    }

    auto addRing = [&](float F, int j) {
        const float f = F * DEG_TO_RAD;
        const float cf = std::cos(f), sf = std::sin(f);
        for (int k = 0; k < sides; ++k) {
            MeshVertex v;
            if (left) {
                const float N = rho + R * cosH[k];
                v.position = {N * cf, -R * sinH[k], N * sf};
            } else {
                // H' = H - 180: cos H' = -cos H, sin H' = -sin H.
                const float N = rho - R * cosH[k];
                // Mirrored in x, but vertex 0 still lies on the tube's +x side, as in a left arc.
                v.position = {-N * cf, -R * sinH[k], N * sf};
            }
            v.s = float(j) * sigma;
            v.t = -float(k) / float(sides);
            vertices.push_back(v);
        }
        const float outer = rho + R;
        shadowOutline.push_back({left ? outer * cf : -outer * cf, -0.99f * R, outer * sf});
    };

    int rings = 0;
    // A sweep of 40 puts rings at 0, 18 and 36 here and the closing one at 40: three bands.
    for (float F = 0.0f; F < phi; F = float(rings) * 18.0f) addRing(F, rings++);
    addRing(phi, rings++);

    for (int b = 1; b <= ringCount; ++b)
        tube::addBand(triangles, vertices, b - 1, b, sides, tube::Winding::Tube);
    tube::accumulateNormals(vertices, triangles);
    // The end rings have faces on one side only, so their accumulated normals would tilt; radial
    // ones replace them.
    tube::radialNormals(vertices, 0, sides);
    tube::radialNormals(vertices, rings - 1, sides);
}

void ArcSegment::addShadow(std::vector<Vector3>& shadow) const {
    const LocalFrame place = frame();
    tube::addShadowTriangles(shadow, GL_TRIANGLE_FAN, shadowOutline, &place);
}
