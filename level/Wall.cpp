#include "Wall.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "ValueLimits.h"
#include "XmlElement.h"

namespace {
struct Corner {
    float x, y, z, s, t;
};

const float kWallPlanColour[3] = {0.5f, 0.4f, 0.2f};
}  // namespace

void Wall::setGeometry(float centerX, float centerZ, float w, float d) {
    x = centerX;
    y = 0;
    z = centerZ;
    width = w;
    depth = d;
}

void Wall::render(float time) {
    Wall* self = this;
    renderBatch(&self, 1, time);
}

void Wall::appendQuads(std::vector<float>& out, const float* eye, bool topOnly) const {
    // The wall's own frame turned by orientationAngle about the vertical and
    // moved to its centre, computed here so that many walls can share one
    // draw. Each corner: texture s, t; normal; position.
    const double angle = orientationAngle * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(angle)), s = float(std::sin(angle));
    auto quad = [&](float nx, float ny, float nz, const Corner(&corners)[4]) {
        const float wx = nx * c + nz * s, wz = -nx * s + nz * c;
        if (eye) {
            // Facing away from the eye: GL would cull it after lighting its
            // corners; it is left out before.
            const Corner& v = corners[0];
            const float px = x + v.x * c + v.z * s, pz = z - v.x * s + v.z * c;
            if (wx * (eye[0] - px) + ny * (eye[1] - v.y) + wz * (eye[2] - pz) <= 0) return;
        }
        for (const Corner& v : corners) {
            const float corner[8] = {
                v.s, v.t, wx, ny, wz, x + v.x * c + v.z * s, v.y, z - v.x * s + v.z * c};
            out.insert(out.end(), corner, corner + 8);
        }
    };
    const float w = width / 2.0f, d = depth / 2.0f, h = height;
    quad(0, 1, 0, {{-w, h, d, 0, 0}, {w, h, d, w, 0}, {w, h, -d, w, d}, {-w, h, -d, 0, d}});
    if (topOnly) return;
    quad(0, 0, 1, {{-w, h, d, 0, 0}, {-w, 0, d, 0, -0.5f}, {w, 0, d, w, -0.5f}, {w, h, d, w, 0}});
    quad(0, 0, -1,
         {{-w, 0, -d, w, 0.5f}, {-w, h, -d, w, 0}, {w, h, -d, 0, 0}, {w, 0, -d, 0, 0.5f}});
    quad(-1, 0, 0,
         {{-w, h, -d, 0, 0.5f}, {-w, 0, -d, 0, 0}, {-w, 0, d, d, 0}, {-w, h, d, d, 0.5f}});
    quad(1, 0, 0, {{w, h, d, 0, 0.5f}, {w, 0, d, 0, 0}, {w, 0, -d, d, 0}, {w, h, -d, d, 0.5f}});
}

void Wall::renderBatch(Wall* const* walls, size_t count, float time, const float* cullFrom) {
    if (count == 0) return;
    const Wall& first = *walls[0];
    const bool textured = first.beginSurface(time, kWallPlanColour, first.isSelected);
    // One array for the whole run, drawn at once: a few GL calls instead of
    // a dozen for every corner. (Texture coordinates are ignored while
    // texturing is off.)
    static thread_local std::vector<float> corners;
    corners.clear();
    corners.reserve(count * 20 * 8);
    // Seen from straight above, the plan shows the sides as the top's edges.
    const bool topOnly = time == PLAN_VIEW_TIME;
    for (size_t i = 0; i < count; ++i) walls[i]->appendQuads(corners, cullFrom, topOnly);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < corners.size(); i += 8) {
        glTexCoord2fv(&corners[i]);
        glNormal3fv(&corners[i + 2]);
        glVertex3fv(&corners[i + 5]);
    }
    glEnd();
    first.endSurface(textured);
}

namespace {
auto surfaceKey(const Wall& w) {
    return std::make_tuple(w.getTextureName(), w.isSelected, w.getScaleS(), w.getScaleT(),
                           w.getRotation(), w.getTranslationS(), w.getTranslationT());
}
}  // namespace

bool Wall::sameSurface(const Wall& other) const {
    return surfaceKey(*this) == surfaceKey(other);
}

bool Wall::surfaceBefore(const Wall& other) const {
    return surfaceKey(*this) < surfaceKey(other);
}

void Wall::xmlWrite(FILE* out) const {
    fprintf(out,
            "<Wall\n  CenterX = \"%f\" CenterZ = \"%f\" Width = \"%f\" Depth = \"%f\" "
            "OrientationAngle = \"%f\" ",
            x, z, width, depth, orientationAngle);
    writeTextureAttributes(out);
    fprintf(out, "\n/>\n");
}

void Wall::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    BoundedReader a(e, factory);
    x = a.real("CenterX", limits::kPosition);
    y = 0;
    z = a.real("CenterZ", limits::kPosition);
    width = a.real("Width", limits::kWallSize);
    depth = a.real("Depth", limits::kWallSize);
    orientationAngle = a.real("OrientationAngle", limits::kAngle);
    readTextureAttributes(e, factory);
}
