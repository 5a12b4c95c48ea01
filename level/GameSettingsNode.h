/*
 * Carries a level's starting values as a scene node, so they are written and read like other
 * nodes.
 */
#pragma once

#include "CSGNode.h"

// The rules a level starts with. Draws nothing.
class GameSettingsNode : public CSGNode {
public:
    // These defaults hold until xmlRead(), which assigns all eight fields.
    int normalItemsNumber = 1;
    float snakeInitialPosX = 0;
    float snakeInitialPosY = 0;
    float snakeInitialPosZ = 0;
    float snakeInitialOrientationAngle = 0;
    float snakeTurningAngle = 90;
    float snakeInitialLength = 8;
    float snakeInitialVelocity = 2;

    void render(float) override {}
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};
