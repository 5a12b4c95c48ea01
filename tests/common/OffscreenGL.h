#pragma once

#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// An offscreen RGBA OpenGL context (OSMesa) of a given size with a depth
// buffer, made current for the lifetime of the object.
class OffscreenContext {
public:
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }

    struct Rgba {
        unsigned char r, g, b, a;
    };
    // The pixel at (x, y), y counted from the bottom row as OpenGL does.
    Rgba pixel(int x, int y) const;
    // Writes the current image as a binary PPM (top row first).
    bool savePPM(const std::string& path) const;

private:
    OSMesaContext context_ = nullptr;
    std::vector<unsigned char> buffer_;
    int width_, height_;
    bool ok_ = false;
};

// Test fixture: a 128 x 128 context with identity matrices and a cleared frame.
class OffscreenGLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    OffscreenContext& gl() { return *context_; }
    // Current matrix of the given mode (GL_MODELVIEW_MATRIX, ...), column-major.
    static std::vector<float> matrix(unsigned pname);

    std::unique_ptr<OffscreenContext> context_;
};
