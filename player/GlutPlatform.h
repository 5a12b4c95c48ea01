#pragma once

#include "Platform.h"

// The platform interface over freeglut, for the one window of the program.
//
// Clock: GLUT's elapsed time, or, with a fixed frame time, a frame clock that
// the shell moves on by that many milliseconds at every frame, so that every
// reading within one frame agrees and every frame lasts exactly that long.
//
// quit() only records the request; the shell ends the program as soon as
// the callback that asked for it returns.
class GlutPlatform : public Platform {
public:
    // fixedFrameMs <= 0: the real clock.
    explicit GlutPlatform(int fixedFrameMs = 0);

    int elapsedMilliseconds() const override;
    int windowWidth() const override { return width_; }
    int windowHeight() const override { return height_; }
    void showCursor(bool visible) override;
    void warpPointer(int x, int y) override;
    void requestRedisplay() override;
    void setDisplay(const DisplayChoice& choice) override;
    int desktopWidth() const override;
    int desktopHeight() const override;
    void quit(int exitCode) override;

    // Called by the reshape callback.
    void setWindowSize(int width, int height);
    // Called once per displayed frame, at its end.
    void frameDone();

    // Whether the window is (or will be, once created) in full screen.
    bool fullScreen() const { return display_.fullScreen; }
    // The choice before the window exists (nothing is asked of GLUT).
    void setDisplayChoice(const DisplayChoice& choice) { display_ = choice; }

    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

private:
    int fixedFrameMs_;
    int frameClock_ = 0;
    int width_ = 800;
    int height_ = 600;
    bool quitRequested_ = false;
    // Frames to end before the chosen size is asked for (0: none due).
    int reshapeDue_ = 0;
    int exitCode_ = 0;
};
