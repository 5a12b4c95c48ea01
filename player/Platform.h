#pragma once

#include "Settings.h"

// What the menu needs from its window system. The real program implements
// it over GLUT (GlutPlatform); tests use a fake, so the menu runs without a
// window. The game's rules use none of it: the shell hands them the time.
class Platform {
public:
    virtual ~Platform() = default;
    // Milliseconds since start-up (GLUT_ELAPSED_TIME; with a fixed frame time,
    // advanced by that much per frame).
    virtual int elapsedMilliseconds() const = 0;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // Shows the normal arrow (true) or hides the cursor (false).
    virtual void showCursor(bool visible) = 0;
    virtual void warpPointer(int x, int y) = 0;
    virtual void requestRedisplay() = 0;
    // Switches between full screen and the chosen window size.
    virtual void toggleFullScreen() {
        DisplayChoice d = display();
        d.fullScreen = !d.fullScreen;
        setDisplay(d);
    }
    // Full screen or the window's size, as chosen (the Display page, F4).
    virtual DisplayChoice display() const { return display_; }
    virtual void setDisplay(const DisplayChoice& choice) { display_ = choice; }
    // The desktop's own size in pixels (0 x 0 when it cannot be told).
    virtual int desktopWidth() const { return 0; }
    virtual int desktopHeight() const { return 0; }
    // The most frames drawn a second (0: as many as the machine can); the
    // shell's pacer follows it (the Display page, --max-fps).
    virtual long frameCap() const { return frameCap_; }
    virtual void setFrameCap(long fps) { frameCap_ = fps; }
    // Ends the program with the given exit code after the current callback.
    virtual void quit(int exitCode) = 0;

protected:
    DisplayChoice display_;
    long frameCap_ = 60;
};
