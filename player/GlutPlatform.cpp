#include "GlutPlatform.h"

#include <GL/freeglut.h>

GlutPlatform::GlutPlatform(int fixedFrameMs) : fixedFrameMs_(fixedFrameMs > 0 ? fixedFrameMs : 0) {}

int GlutPlatform::elapsedMilliseconds() const {
    if (fixedFrameMs_ > 0) return frameClock_;
    return glutGet(GLUT_ELAPSED_TIME);
}

void GlutPlatform::showCursor(bool visible) {
    glutSetCursor(visible ? GLUT_CURSOR_CROSSHAIR : GLUT_CURSOR_NONE);
}

void GlutPlatform::warpPointer(int x, int y) { glutWarpPointer(x, y); }

void GlutPlatform::requestRedisplay() { glutPostRedisplay(); }

void GlutPlatform::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        glutPositionWindow(0, 0);
        glutFullScreen();
    } else {
        glutPositionWindow(100, 100);
        glutReshapeWindow(800, 600);
    }
}

void GlutPlatform::quit(int exitCode) {
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void GlutPlatform::setWindowSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void GlutPlatform::frameDone() {
    if (fixedFrameMs_ > 0) frameClock_ += fixedFrameMs_;
}
