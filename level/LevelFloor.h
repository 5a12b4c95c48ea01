#pragma once

#include "PlacedNode.h"
#include "TextureMapping.h"

// The floor slab: top at y = 0, bottom at y = -1, centred on the origin,
// Width along x and Heigth along z.
class LevelFloor : public PlacedNode, public TextureMapping {
public:
    int Width = 20;
    int Heigth = 16;

    int getType() const override { return NODE_FLOOR; }
    void prepareGL() override { setNeedsRebind(false); }
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};
