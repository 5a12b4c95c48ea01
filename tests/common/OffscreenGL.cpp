/*
 * Draws OpenGL into a plain byte buffer through OSMesa, so tests need no window. The constructor
 * ties context and buffer together, and the readers call glFinish before they look at the bytes.
 * The fixture makes a fresh context for each test and drops it afterwards.
 */
#include "OffscreenGL.h"

#include <GL/gl.h>

#include <cstdio>

OffscreenContext::OffscreenContext(int width, int height)
    : buffer_(size_t(width) * height * 4), width_(width), height_(height) {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!context_) return;
    ok_ = OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, width, height);
    // The viewport is set only once a context is current, since GL calls act on the current one.
    if (ok_) glViewport(0, 0, width, height);
}

OffscreenContext::~OffscreenContext() {
    if (context_) OSMesaDestroyContext(context_);
}

OffscreenContext::Rgba OffscreenContext::pixel(int x, int y) const {
    glFinish();
    const unsigned char* p = &buffer_[(size_t(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenContext::savePPM(const std::string& path) const {
    glFinish();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fprintf(f, "P6\n%d %d\n255\n", width_, height_);
    // Row 0 of the buffer is the bottom one, so the loop runs downwards; three of four bytes are
    // written, leaving out alpha.
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) fwrite(&buffer_[(size_t(y) * width_ + x) * 4], 1, 3, f);
    fclose(f);
    return true;
}

void OffscreenGLTest::SetUp() {
    context_ = std::make_unique<OffscreenContext>(128, 128);
    ASSERT_TRUE(context_->ok()) << "OSMesa context could not be created";
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OffscreenGLTest::TearDown() {
    context_.reset();
}

std::vector<float> OffscreenGLTest::matrix(unsigned pname) {
    std::vector<float> m(16);
    glGetFloatv(pname, m.data());
    return m;
}
