/*
 * Draws the floor as a closed box of six quads and moves its size and texture settings to and from
 * XML. Rendering takes its shape from Width and Heigth, between a beginSurface and an endSurface
 * that share one flag for texturing. Writing and reading must keep the same attribute names,
 * spelling included, or saved levels lose their size.
 */
#include "LevelFloor.h"

#include "ValueLimits.h"
#include "XmlElement.h"

namespace {
struct Corner {
    float x, y, z, s, t;
};

// The normal is set once and holds for all four corners. Callers list corners counter-clockwise as
// seen from outside, so that culling back faces keeps the outer sides.
void drawQuad(float nx, float ny, float nz, const Corner (&c)[4], bool textured) {
    glNormal3f(nx, ny, nz);
    for (const Corner& v : c) {
        if (textured) glTexCoord2f(v.s, v.t);
        glVertex3f(v.x, v.y, v.z);
    }
}

const float kFloorPlanColour[3] = {0.1f, 0.8f, 0.8f};
}  // namespace

void LevelFloor::render(float time) {
    // A selected floor is coloured in the plan only: in a lit view its tint
    // would cover the whole field.
    const bool textured =
        beginSurface(time, kFloorPlanColour, isSelected && time == PLAN_VIEW_TIME);
    // Width 5 gives a = 2.5. Texture coordinates advance by half a unit per floor unit: with Width
    // 20, s runs from 0 to 10 along the top.
    const float a = Width / 2.0f, b = Heigth / 2.0f;
    glBegin(GL_QUADS);
    drawQuad(0, 1, 0, {{-a, 0, b, 0, 0}, {a, 0, b, a, 0}, {a, 0, -b, a, b}, {-a, 0, -b, 0, b}},
             textured);
    drawQuad(0, -1, 0, {{-a, -1, b, 0, b}, {-a, -1, -b, 0, 0}, {a, -1, -b, a, 0}, {a, -1, b, a, b}},
             textured);
    drawQuad(0, 0, 1,
             {{-a, 0, b, 0, 0}, {-a, -1, b, 0, -0.5f}, {a, -1, b, a, -0.5f}, {a, 0, b, a, 0}},
             textured);
    drawQuad(0, 0, -1,
             {{-a, -1, -b, a, 0.5f}, {-a, 0, -b, a, 0}, {a, 0, -b, 0, 0}, {a, -1, -b, 0, 0.5f}},
             textured);
    drawQuad(-1, 0, 0,
             {{-a, 0, -b, 0, 0.5f}, {-a, -1, -b, 0, 0}, {-a, -1, b, b, 0}, {-a, 0, b, b, 0.5f}},
             textured);
    drawQuad(1, 0, 0,
             {{a, 0, b, 0, 0.5f}, {a, -1, b, 0, 0}, {a, -1, -b, b, 0}, {a, 0, -b, b, 0.5f}},
             textured);
    glEnd();
    endSurface(textured);
}

void LevelFloor::xmlWrite(FILE* out) const {
    fprintf(out, "<LevelFloor\n  Width = \"%i\" Heigth = \"%i\" ", Width, Heigth);
    writeTextureAttributes(out);
    fprintf(out, "\n/>\n");
}

void LevelFloor::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    BoundedReader a(e, factory);
    Width = a.integer("Width", limits::kFloorSize);
    Heigth = a.integer("Heigth", limits::kFloorSize);
    readTextureAttributes(e, factory);
}
