#pragma once

#include "CSGGroup.h"

// The playing field: floor, walls, items and, in the game, the snake. A group
// that differs from CSGGroup only in the element name it writes.
class LevelGroupNode : public CSGGroup {
public:
    void xmlWrite(FILE* out) const override { writeGroup(out, "LevelGroupNode"); }
};
