#pragma once

#include "CSGGroup.h"

class CICubeMapNode;
class Wall;

// The playing field: floor, walls, items and, in the game, the snake. A group
// that differs from CSGGroup only in the element name it writes and in how it
// may draw a sky behind itself.
class LevelGroupNode : public CSGGroup {
public:
    void xmlWrite(FILE* out) const override { writeGroup(out, "LevelGroupNode"); }

    // Draws `sky` behind the field from now on: the field's solid nodes
    // first, then the sky where they left the picture empty, then the
    // see-through items over both. Only a sky that comes before the field
    // among the children of `root` (so its turn is taken first in every
    // frame) is taken; false otherwise, and the sky draws itself in place.
    // A null sky draws the sky in place again. The sky must stay in the
    // tree as long as the field draws it.
    bool drawSkyBehind(CICubeMapNode* sky, const CSGGroup& root);

    void render(float time) override;

private:
    void markSmallItems();
    CICubeMapNode* sky_ = nullptr;
    std::vector<Wall*> walls_;          // scratch of render(), kept to spare allocations
    std::vector<Wall*> selectedWalls_;  // the plan's selected walls, drawn last
};
