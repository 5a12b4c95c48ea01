#pragma once

#include <vector>

#include "PadButton.h"

typedef struct _SDL_GameController SDL_GameController;

// Gamepads through SDL2's game controller API (the joystick and game
// controller subsystems only; the window stays GLUT's). Every controller
// that is plugged in, at start or later, is opened; its d-pad and left stick
// give direction presses, its A, B and Start buttons their own. Without
// SDL's joystick support nothing is ever pressed.
class Gamepad {
public:
    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Reads SDL's events: controllers added and removed, buttons pressed,
    // sticks moved. Returns the presses since the previous call, in order.
    std::vector<PadButton> poll();
    // How many controllers are open.
    int controllers() const { return int(open_.size()); }
    bool available() const { return started_; }

    // The stick's travel (of 32767) that makes a press, and below which it
    // counts as let go again.
    static constexpr int kPressAt = 20000;
    static constexpr int kReleaseAt = 10000;

private:
    struct Open {
        SDL_GameController* controller;
        int instance;
        bool stickHeld[4];  // up, down, left, right
    };
    void openDevice(int deviceIndex);
    void stickMoved(Open& pad, int axis, int value, std::vector<PadButton>& presses);

    bool started_ = false;
    std::vector<Open> open_;
};
