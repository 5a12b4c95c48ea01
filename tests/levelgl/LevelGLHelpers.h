#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CSGNode.h"
#include "LevelReader.h"
#include "OffscreenGL.h"
#include "XmlParser.h"
#include "XmlText.h"

using Mat = std::array<float, 16>;  // column-major, as GL returns it

inline Mat currentMatrix(GLenum pname) {
    Mat m;
    glGetFloatv(pname, m.data());
    return m;
}

// The model-view matrix that `calls` produce from the identity: the
// reference a node's effect is compared with.
inline Mat referenceMatrix(const std::function<void()>& calls) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    calls();
    Mat m = currentMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();
    return m;
}

inline ::testing::AssertionResult matricesNear(const Mat& actual, const Mat& expected,
                                               float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            auto fail = ::testing::AssertionFailure() << "entry " << i << ": " << actual[i]
                                                      << " != " << expected[i] << "\nactual:  ";
            for (float v : actual) fail << v << ' ';
            fail << "\nexpected:";
            for (float v : expected) fail << ' ' << v;
            return fail;
        }
    return ::testing::AssertionSuccess();
}

// A node that records the model-view matrix and the enabled lights each time
// it is drawn and, when given a colour, draws a square of side `size` around
// its origin in the x-y plane.
class ProbeNode : public CSGNode {
public:
    struct Visit {
        Mat modelview;
        unsigned lightsOn;  // bit i: GL_LIGHTi enabled
    };
    std::vector<Visit> visits;
    bool draws = false;
    float colour[3] = {0, 0, 0};
    float size = 0.2f;

    ProbeNode() = default;
    ProbeNode(float r, float g, float b) : draws(true), colour{r, g, b} {}

    void render(float) override {
        Visit v{currentMatrix(GL_MODELVIEW_MATRIX), 0};
        for (unsigned i = 0; i < 8; ++i)
            if (glIsEnabled(GL_LIGHT0 + i)) v.lightsOn |= 1u << i;
        visits.push_back(v);
        if (!draws) return;
        const float h = size / 2;
        glColor3fv(colour);
        glBegin(GL_QUADS);
        glVertex3f(-h, -h, 0), glVertex3f(h, -h, 0), glVertex3f(h, h, 0), glVertex3f(-h, h, 0);
        glEnd();
    }
    void xmlWrite(FILE*) const override {}
    void xmlRead(const XmlElement&, CSGNodeFactory&) override {}
};

// Parses `text` and reads it into the reader's root group, as the programs
// load a level.
inline ::testing::AssertionResult readLevel(LevelReader& reader, const std::string& text) {
    if (!reader.loadText(text))
        return ::testing::AssertionFailure() << "level text does not parse:\n" << text;
    return ::testing::AssertionSuccess();
}

struct Colour {
    float r, g, b;
};

inline bool pixelIs(const OffscreenContext::Rgba& p, Colour c, int tolerance = 2) {
    auto near = [&](unsigned char v, float f) {
        return std::abs(int(v) - int(f * 255.0f + 0.5f)) <= tolerance;
    };
    return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

inline std::string describe(const OffscreenContext::Rgba& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ")";
}

// Every pixel of the frame, bottom row first, as packed RGB.
inline std::vector<unsigned> framePixels(const OffscreenContext& gl) {
    std::vector<unsigned> out;
    out.reserve(size_t(gl.width()) * gl.height());
    for (int y = 0; y < gl.height(); ++y)
        for (int x = 0; x < gl.width(); ++x) {
            auto p = gl.pixel(x, y);
            out.push_back(unsigned(p.r) << 16 | unsigned(p.g) << 8 | p.b);
        }
    return out;
}

inline int countDifferences(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// Top view of the floor plane: x to the right, z downwards on the screen,
// world units [-12, 12] across the 128-pixel frame.
inline void setTopView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-12, 12, -12, 12, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);
}
