/*
 * Turns rings of vertices into triangles, gives them normals and sends them to GL, and does the
 * same for flat shadows. Meshes add their bands first, then accumulate normals, then override
 * chosen rings with radial ones. Drawing relies on the triangle order that addBand produces to
 * find the texture seam. Shadow primitives are broken into plain triangles, so differing shapes
 * can share one list.
 */
#include "TubeMesh.h"

#include <GL/gl.h>

#include <cmath>

namespace tube {

namespace {

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void addTriangle(std::vector<MeshTriangle>& triangles, const std::vector<MeshVertex>& vertices,
                 int a, int b, int c) {
    MeshTriangle tri;
    tri.v[0] = a;
    tri.v[1] = b;
    tri.v[2] = c;
    const Vector3& p = vertices[a].position;
    // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more in
    // accumulateNormals. Swapping b and c would flip it.
    tri.normal = cross(vertices[b].position - p, vertices[c].position - p);
    triangles.push_back(tri);
}

}  // namespace

void addBand(std::vector<MeshTriangle>& triangles, const std::vector<MeshVertex>& vertices,
             int previous, int next, int sides, Winding winding) {
    const int p0 = previous * sides;
    const int c0 = next * sides;
    for (int k = 0; k < sides; ++k) {
        // Wraps to vertex 0 at the end: with 10 sides, the last Tube pair between rings 0 and 1 is
        // (9, 10, 0) and (9, 19, 10).
        const int k1 = (k + 1) % sides;
        if (winding == Winding::Tube) {
            addTriangle(triangles, vertices, p0 + k, c0 + k1, p0 + k1);
            addTriangle(triangles, vertices, p0 + k, c0 + k, c0 + k1);
        } else {
            addTriangle(triangles, vertices, p0 + k, p0 + k1, c0 + k1);
            addTriangle(triangles, vertices, p0 + k, c0 + k1, c0 + k);
        }
    }
}

void accumulateNormals(std::vector<MeshVertex>& vertices,
                       const std::vector<MeshTriangle>& triangles) {
    // Cleared first, so a repeated call does not add to old sums.
    for (MeshVertex& v : vertices) v.normal = Vector3();
    for (const MeshTriangle& tri : triangles)
        for (int i : tri.v) vertices[i].normal += tri.normal;
}

void radialNormals(std::vector<MeshVertex>& vertices, int ring, int sides) {
    MeshVertex* first = &vertices[size_t(ring) * sides];
    Vector3 centroid;
    for (int k = 0; k < sides; ++k) centroid += first[k].position;
    centroid = centroid * (1.0f / float(sides));
    for (int k = 0; k < sides; ++k) {
        Vector3 r = first[k].position - centroid;
        float len = std::sqrt(r.dot(r));
        // A ring shrunk to a point has no outward direction; its vertices keep the normals they
        // had.
        if (len > 0.0f) first[k].normal = r * (1.0f / len);
    }
}

namespace {

template <typename Place>
void emitTriangles(const std::vector<MeshVertex>& vertices,
                   const std::vector<MeshTriangle>& triangles, int sides, Place place) {
    const size_t perBand = size_t(2 * sides);
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i < triangles.size(); ++i) {
        // Holds only if the list consists of whole addBand runs with this same number of sides.
        // With 10 sides a band has 20 triangles and its last two, 18 and 19, close the ring.
        const bool seamPair = i % perBand >= perBand - 2;
        for (int index : triangles[i].v) {
            const MeshVertex& v = vertices[index];
            // A k = 0 vertex with t = 0 is sent as -1 here, next to -0.9 at k = 9; without this
            // the whole skin would be squeezed backwards into one face.
            const float t = seamPair && index % sides == 0 ? v.t - 1.0f : v.t;
            place(v, t);
        }
    }
    glEnd();
}

}  // namespace

void drawTriangles(const std::vector<MeshVertex>& vertices,
                   const std::vector<MeshTriangle>& triangles, int sides) {
    emitTriangles(vertices, triangles, sides, [](const MeshVertex& v, float t) {
        glNormal3f(v.normal.x, v.normal.y, v.normal.z);
        glTexCoord2f(v.s, t);
        glVertex3f(v.position.x, v.position.y, v.position.z);
    });
}

void drawTriangles(const std::vector<MeshVertex>& vertices,
                   const std::vector<MeshTriangle>& triangles, int sides, const LocalFrame& frame,
                   float ds, float dt) {
    emitTriangles(vertices, triangles, sides, [&](const MeshVertex& v, float t) {
        const Vector3 n = frame.turnToWorld(v.normal);
        const Vector3 p = frame.toWorld(v.position);
        glNormal3f(n.x, n.y, n.z);
        // The offset comes on top of the seam correction, so the whole piece shifts evenly.
        glTexCoord2f(v.s + ds, t + dt);
        glVertex3f(p.x, p.y, p.z);
    });
}

void beginShadow() {
    // These groups cover the switches, the current colour and the blend function changed below.
    // Each call needs a matching endShadow, or the attribute stack keeps growing.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // The shadow colour must not become the material of what is drawn next.
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With this blending a white floor value of 1 becomes 0.4 * 0.1 + 0.6 * 1 = 0.64.
    glColor4f(0.1f, 0.1f, 0.1f, 0.4f);
}

void endShadow() {
    glPopAttrib();
}

void addShadowTriangles(std::vector<Vector3>& triangles, GLenum mode,
                        const std::vector<Vector3>& points, const LocalFrame* frame) {
    auto at = [&](size_t i) { return frame ? frame->toWorld(points[i]) : points[i]; };
    auto add = [&](size_t a, size_t b, size_t c) {
        triangles.push_back(at(a));
        triangles.push_back(at(b));
        triangles.push_back(at(c));
    };
    const size_t n = points.size();
    if (mode == GL_TRIANGLE_STRIP) {
        // The facing alternates from triangle to triangle, which does no harm while beginShadow
        // has culling off. Fewer than three points give nothing.
        for (size_t i = 2; i < n; ++i) add(i - 2, i - 1, i);
    } else if (mode == GL_TRIANGLE_FAN) {
        for (size_t i = 2; i < n; ++i) add(0, i - 1, i);
    } else if (mode == GL_QUADS) {
        // Written as i + 3 < n because n - 3 would wrap round for short lists; a leftover group of
        // under four points is dropped.
        for (size_t i = 0; i + 3 < n; i += 4) {
            add(i, i + 1, i + 2);
            add(i, i + 2, i + 3);
        }
    }
}

}  // namespace tube
