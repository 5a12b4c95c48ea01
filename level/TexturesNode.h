#pragma once

#include <string>
#include <vector>

#include "CSGNode.h"
#include "ValueLimits.h"

// The image files a level's surfaces refer to: entry k (from 1) is slot k.
// Slot 0 is the program's own fallback image and is not listed.
class TexturesNode : public CSGNode {
public:
    // More entries than this are not read: the programs' texture tables end here.
    static constexpr int kMaxTextures = int(limits::kTextureSlots.high);

    std::vector<std::string> textures;

    void render(float) override {}
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};
