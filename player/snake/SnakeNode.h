#pragma once

#include "CSGNode.h"
#include "Snake.h"

// The scene-graph node that carries the game's snake. The game appends it to the level's
// group after the nodes read from the level file; it is never written to a level file.
class SnakeNode : public CSGNode {
public:
    Snake snake;

    SnakeNode(const Vector3& position, float heading, float turningAngle, float length, float speed)
        : snake(position, heading, turningAngle, length, speed) {}

    static constexpr int kNodeType = NODE_SNAKE;
    int getType() const final { return kNodeType; }
    void prepareGL() override {}
    void render(float) override { snake.render(); }
    void xmlWrite(FILE*) const override {}
    void xmlRead(const XmlElement&, CSGNodeFactory&) override {}
};
