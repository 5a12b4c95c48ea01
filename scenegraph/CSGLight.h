#pragma once

#include "CSGNode.h"

// Switches on fixed-function light GL_LIGHT0 + lightIndex and sets its
// colours and position when drawn.
class CSGLight : public CSGNode {
public:
    // The lights OpenGL guarantees; a light of a higher index draws nothing.
    static constexpr int kMaxLights = 8;
    int lightIndex = 0;
    float position[4] = {0, 0, 1, 0};
    float ambient[4] = {0, 0, 0, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};

    explicit CSGLight(int index = 0) : lightIndex(index) {}
    void render(float time) override;
    void xmlWrite(FILE* out) const override;
    void xmlRead(const XmlElement& element, CSGNodeFactory& factory) override;
};
