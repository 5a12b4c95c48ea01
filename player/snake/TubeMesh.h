#pragma once

#include <GL/gl.h>

#include <vector>

#include "LocalFrame.h"
#include "MeshTriangle.h"
#include "MeshVertex.h"
#include "Vector3.h"

// Building blocks shared by the snake's meshes. A mesh is stored ring by ring, `sides`
// vertices per ring; vertex k of a ring sits at angle k * 360 / sides degrees.
namespace tube {

// Triangle order of a band between a previous ring P and the next ring C. Both make the
// faces point outwards for the ring layouts they are used with.
enum class Winding {
    Tube,  // (Pk, Ck', Pk') then (Pk, Ck, Ck'): straights, arcs and the tail
    Head,  // (Pk, Pk', Ck') then (Pk, Ck', Ck): the head, whose rings run the other way round
};

// Appends the 2 * sides triangles joining ring `previous` to ring `next`, in increasing k, the
// pair that closes the ring (the seam pair) last, each with its face normal.
void addBand(std::vector<MeshTriangle>& triangles, const std::vector<MeshVertex>& vertices,
             int previous, int next, int sides, Winding winding);

// Every vertex normal becomes the sum of the face normals of the triangles using it.
void accumulateNormals(std::vector<MeshVertex>& vertices,
                       const std::vector<MeshTriangle>& triangles);

// The normals of one ring point away from the ring's centroid, unit length.
void radialNormals(std::vector<MeshVertex>& vertices, int ring, int sides);

// Draws the triangles in immediate mode. The skin's t falls by 1/sides per vertex around a
// ring, so the seam pair of every band gives its k = 0 vertices t - 1 to keep the texture
// running the same way across the seam.
void drawTriangles(const std::vector<MeshVertex>& vertices,
                   const std::vector<MeshTriangle>& triangles, int sides);
// The same triangles placed by `frame` on the CPU, their skin coordinates moved by (ds, dt):
// pieces drawn this way one after the other, with no state change between them, reach GL
// as one draw.
void drawTriangles(const std::vector<MeshVertex>& vertices,
                   const std::vector<MeshTriangle>& triangles, int sides, const LocalFrame& frame,
                   float ds, float dt);

// Shadows: untextured, unlit, dark and translucent, drawn from both sides, and without
// touching the material that colour tracking would otherwise set. Everything the shadow
// changes is restored by endShadow.
void beginShadow();
void endShadow();

// The triangles of one shadow primitive (GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN or GL_QUADS)
// through `points`, placed by `frame` (none: the points are in the world), appended to
// `triangles`; the snake draws all its shadows in one run between beginShadow and endShadow.
void addShadowTriangles(std::vector<Vector3>& triangles, GLenum mode,
                        const std::vector<Vector3>& points, const LocalFrame* frame);

}  // namespace tube
