/*
 * Saves and loads a level's starting rules as the attributes of one XML element. Both directions
 * spell out the same attribute names, so a renamed or added setting has to change in both.
 */
#include "GameSettingsNode.h"

#include <cstdio>

#include "CSGNodeFactory.h"
#include "ValueLimits.h"
#include "XmlElement.h"

void GameSettingsNode::xmlWrite(FILE* out) const {
    // Arguments match the placeholders by position, so their order is fixed. %f keeps six
    // decimals: 0.0000004 is stored as 0.000000.
    fprintf(out,
            "<GameSettingsNode\n  NormalItemsNumber = \"%i\" SnakeInitialPosX = \"%f\" "
            "SnakeInitialPosY = \"%f\" SnakeInitialPosZ = \"%f\" SnakeInitialOrientationAngle = "
            "\"%f\" SnakeTurningAngle = \"%f\" SnakeInitialLength = \"%f\" SnakeInitialVelocity = "
            "\"%f\"\n/>\n",
            normalItemsNumber, snakeInitialPosX, snakeInitialPosY, snakeInitialPosZ,
            snakeInitialOrientationAngle, snakeTurningAngle, snakeInitialLength,
            snakeInitialVelocity);
}

void GameSettingsNode::xmlRead(const XmlElement& e, CSGNodeFactory& factory) {
    // One reader serves all the attributes; each call passes the limits that belong to its value.
    BoundedReader a(e, factory);
    normalItemsNumber = a.integer("NormalItemsNumber", limits::kNormalItems);
    snakeInitialPosX = a.real("SnakeInitialPosX", limits::kPosition);
    snakeInitialPosY = a.real("SnakeInitialPosY", limits::kPosition);
    snakeInitialPosZ = a.real("SnakeInitialPosZ", limits::kPosition);
    snakeInitialOrientationAngle = a.real("SnakeInitialOrientationAngle", limits::kAngle);
    snakeTurningAngle = a.real("SnakeTurningAngle", limits::kTurningAngle);
    snakeInitialLength = a.real("SnakeInitialLength", limits::kInitialLength);
    snakeInitialVelocity = a.real("SnakeInitialVelocity", limits::kInitialVelocity);
}
