/*
 * Models a straight piece of the body as a tube of two rings, the near one at the end point and
 * the far one a length behind it. The constructor builds the mesh at once. Later growth takes
 * setLength followed by updateMesh, which shifts the far ring alone. The shadow is worked out
 * afresh from the current fields in world coordinates.
 */
#include "StraightSegment.h"

#include <GL/gl.h>

#include <cmath>

#include "Heading.h"
#include "TubeMesh.h"

StraightSegment::StraightSegment(const Vector3& endPoint_, float endHeading_, float length_,
                                 float radius_, float textureRate_)
    : BodySegment(endPoint_, endHeading_, length_, radius_, textureRate_) {
    buildMesh();
}

Vector3 StraightSegment::start() const {
    return endPoint - headingDirection(endHeading) * length;
}

LocalFrame StraightSegment::frame() const {
    // Local origin at the end point on the tube's axis, local +z pointing back along the body.
    return LocalFrame(endPoint + Vector3(0.0f, radius, 0.0f), endHeading);
}

void StraightSegment::buildMesh() {
    vertices.assign(size_t(2 * sides), MeshVertex());
    triangles.clear();
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < sides; ++k) {
            const float a = float(k) * 360.0f / float(sides) * DEG_TO_RAD;
            MeshVertex& v = vertices[size_t(r * sides + k)];
            v.position = {radius * std::cos(a), -radius * std::sin(a), float(r) * length};
            v.s = float(r) * textureRate * length;
            v.t = -float(k) / float(sides);
        }
    }
    tube::addBand(triangles, vertices, 0, 1, sides, tube::Winding::Tube);
    // Radial normals do not depend on the length, which is why updateMesh can leave them alone.
    tube::radialNormals(vertices, 0, sides);
    tube::radialNormals(vertices, 1, sides);
}

void StraightSegment::updateMesh() {
    for (int k = 0; k < sides; ++k) {
        MeshVertex& v = vertices[size_t(sides + k)];
        v.position.z = length;
        // The texture coordinate must grow with z, or the skin would stretch instead of
        // continuing.
        v.s = textureRate * length;
    }
}

void StraightSegment::addShadow(std::vector<Vector3>& shadow) const {
    const Vector3 n = headingLeftNormal(endHeading) * radius;
    const Vector3 back = headingDirection(endHeading) * -length;
    // Lifted slightly off the floor so that the two surfaces do not compete in the depth test.
    const float y = endPoint.y + 0.001f * radius;
    // The corners go round the rectangle in order, as the split of a quad into two triangles
    // needs.
    std::vector<Vector3> corners = {endPoint - n, endPoint + n, endPoint + n + back,
                                    endPoint - n + back};
    for (Vector3& c : corners) c.y = y;
    tube::addShadowTriangles(shadow, GL_QUADS, corners, nullptr);
}
