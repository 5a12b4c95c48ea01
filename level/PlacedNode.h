#pragma once

#include "CSGNode.h"

// A node with a position on the field and a selection flag (floor, wall,
// item, the editor's start marker).
class PlacedNode : public CSGNode {
public:
    float x = 0, y = 0, z = 0;
    bool isSelected = false;
};
