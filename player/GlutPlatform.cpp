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

void GlutPlatform::warpPointer(int x, int y) {
    glutWarpPointer(x, y);
}

void GlutPlatform::requestRedisplay() {
    glutPostRedisplay();
}

void GlutPlatform::setDisplay(const DisplayChoice& choice) {
    const bool wasFullScreen = display_.fullScreen;
    display_ = choice;
    if (choice.fullScreen) {
        glutPositionWindow(0, 0);
        glutFullScreen();
    } else {
        // Leaving full screen puts the window at (100, 100); a new size keeps
        // its place. freeglut's leaving restores the size the window had
        // before full screen when it handles its work, after the frame that
        // asked: the chosen size is asked for at the end of the next frame.
        if (wasFullScreen) {
            glutLeaveFullScreen();
            glutPositionWindow(100, 100);
            reshapeDue_ = 2;
        } else {
            glutReshapeWindow(choice.width, choice.height);
        }
    }
}

int GlutPlatform::desktopWidth() const {
    return glutGet(GLUT_SCREEN_WIDTH);
}
int GlutPlatform::desktopHeight() const {
    return glutGet(GLUT_SCREEN_HEIGHT);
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
    if (reshapeDue_ > 0 && --reshapeDue_ == 0) {
        if (!display_.fullScreen) glutReshapeWindow(display_.width, display_.height);
    }
    if (fixedFrameMs_ > 0) frameClock_ += fixedFrameMs_;
}
