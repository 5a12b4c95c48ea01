#pragma once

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
    // Switches between full screen and an 800 x 600 window.
    virtual void toggleFullScreen() = 0;
    // Ends the program with the given exit code after the current callback.
    virtual void quit(int exitCode) = 0;
};
