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
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};
