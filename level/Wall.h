#pragma once

#include <vector>

#include "PlacedNode.h"
#include "TextureMapping.h"

// A box standing on the floor at (x, 0, z), turned by orientationAngle
// degrees about the vertical axis; height is always 1.
class Wall : public PlacedNode, public TextureMapping {
public:
    float width = 1, depth = 1, height = 1, orientationAngle = 0;

    Wall() = default;
    Wall(float centerX, float centerZ, float w, float d) { setGeometry(centerX, centerZ, w, d); }
    void setGeometry(float centerX, float centerZ, float w, float d);

    static constexpr int kNodeType = NODE_WALL;
    int getType() const final { return kNodeType; }
    void prepareGL() override { setNeedsRebind(false); }
    void render(float time) override;
    // Draws walls that look alike (the same texture laid the same way, the
    // same selection: see sameSurface) with one set-up of the surface, in one
    // run of quads. Drawing one wall is render().
    // `cullFrom`, when given, is the eye in the walls' coordinates while GL
    // culls back faces in a perspective view: the faces turned away from it
    // are left out before they reach GL (which would drop them anyway).
    static void renderBatch(Wall* const* walls, size_t count, float time,
                            const float* cullFrom = nullptr);
    // Whether this wall and `other` draw with the same surface set-up.
    bool sameSurface(const Wall& other) const;
    // Orders walls so that those with the same surface set-up follow each other.
    bool surfaceBefore(const Wall& other) const;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;

private:
    // The five faces (not the bottom) as quads in level coordinates, each
    // corner as texture s, t, normal and position (GL_T2F_N3F_V3F); those
    // facing away from `eye` left out when it is given; the top alone when
    // `topOnly` (the plan, which looks straight down on it).
    void appendQuads(std::vector<float>& out, const float* eye, bool topOnly) const;
};
