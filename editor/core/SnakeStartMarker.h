#pragma once

#include <GL/glu.h>

#include "PlacedNode.h"

// Where the snake starts, as a node the plan view can select and move: a disk
// with a cone pointing along the heading. The level file keeps the start in
// its settings, so the marker writes nothing.
class SnakeStartMarker : public PlacedNode {
public:
    float heading = 0;  // degrees about the vertical axis

    SnakeStartMarker(float px, float py, float pz, float headingDegrees);
    ~SnakeStartMarker() override;
    SnakeStartMarker(const SnakeStartMarker&) = delete;
    SnakeStartMarker& operator=(const SnakeStartMarker&) = delete;

    int getType() const override { return NODE_START_MARKER; }
    void render(float time) override;
    void xmlWrite(FILE*) const override {}
    void xmlRead(const XmlElement&, CSGNodeFactory&) override {}

private:
    GLUquadric* disk_ = nullptr;
    GLUquadric* cone_ = nullptr;
};
