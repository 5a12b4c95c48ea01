/*
 * Measures how long a fixed drawing job takes, as a yardstick for other frame times. A noise
 * picture becomes a texture before any clock starts, then each frame is timed on its own and the
 * sorted times give the median. The caller's matrices and attributes are pushed before the first
 * frame and popped after the last.
 */
#include "BenchCalibration.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ImageLibrary.h"

double calibrationFrameMs(int frames, int width, int height, const std::function<void()>& swap) {
    // Returning here also keeps the median below from indexing an empty list.
    if (frames <= 0 || width <= 0 || height <= 0) return 0;
    // A picture with detail at every scale, so no mipmap level is flat.
    Image picture;
    picture.width = picture.height = 256;
    picture.channels = 3;
    picture.pixels.resize(size_t(256) * 256 * 3);
    // The fixed seed gives the same picture on every run, so results stay comparable.
    unsigned state = 12345;
    for (unsigned char& p : picture.pixels) {
        state = state * 1103515245u + 12345u;
        p = static_cast<unsigned char>(state >> 16);
    }
    const GLuint texture = makeTexture(picture, TextureSampling::Mipmapped);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3f(1, 1, 1);
    // About as many texels across as a floor picture spans on the screen.
    const float repeats = std::max(1.0f, float(width) / 256.0f);

    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int k = 0; k < frames; ++k) {
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(0, 0, 0);
        glTexCoord2f(repeats, 0);
        glVertex3f(1, 0, 0);
        glTexCoord2f(repeats, repeats);
        glVertex3f(1, 1, 0);
        glTexCoord2f(0, repeats);
        glVertex3f(0, 1, 0);
        glEnd();
        swap();
        // The clock stops only after swap returns, so any wait inside it counts towards the frame.
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glDeleteTextures(1, &texture);

    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // Five times give times[2]; four, say 1, 2, 3 and 10, give 2.5, so one slow frame barely
    // shifts the result.
    return n % 2 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
}
