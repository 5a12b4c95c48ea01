#pragma once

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

    int getType() const override { return NODE_WALL; }
    void prepareGL() override { setNeedsRebind(false); }
    void render(float time) override;
    // Draws walls that look alike (the same texture laid the same way, the
    // same selection: see sameSurface) with one set-up of the surface, in one
    // run of quads. Drawing one wall is render().
    static void renderBatch(Wall* const* walls, size_t count, float time);
    // Whether this wall and `other` draw with the same surface set-up.
    bool sameSurface(const Wall& other) const;
    // Orders walls so that those with the same surface set-up follow each other.
    bool surfaceBefore(const Wall& other) const;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;

private:
    // The five faces (not the bottom) as quads in level coordinates, inside
    // a glBegin(GL_QUADS) of the caller.
    void emitQuads(bool textured) const;
};
