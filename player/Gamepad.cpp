/*
 * Turns SDL's controller events into a plain list of presses, so that the left stick behaves like
 * a d-pad. Everything runs from poll, which empties SDL's queue, opens and closes devices as they
 * come and go, and merges the presses of all open controllers without telling them apart. If SDL's
 * subsystem does not start, poll returns an empty list and no device is opened.
 */
#include "Gamepad.h"

#include <SDL.h>

Gamepad::Gamepad() {
    // SDL would turn SIGINT and SIGTERM into events nobody reads here.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Controllers are read while the window belongs to GLUT, focused or not.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL returns 0 for success. The hints above are set first so that they are in force when the
    // subsystem starts.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    // Controllers present at start arrive as "added" events at the first poll.
}

// Controllers are closed while their subsystem is still running; it is quit only if it was started
// here.
Gamepad::~Gamepad() {
    for (Open& pad : open_) SDL_GameControllerClose(pad.controller);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A device index shifts as controllers come and go, while the instance id stays with a device
// until it is unplugged, so the id is what gets stored and compared. A device already open is
// skipped, which keeps its presses from counting twice, and one that fails to open is left out.
void Gamepad::openDevice(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Open& pad : open_)
        if (pad.instance == instance) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        open_.push_back({controller, instance, {false, false, false, false}});
}

// SDL's vertical axis is negative upwards. A value of -25000 there gives Up a travel of 25000 and
// one press; at -15000 it is still held and adds nothing; at -9000 it is let go, and only then can
// it press again.
void Gamepad::stickMoved(Open& pad, int axis, int value, std::vector<PadButton>& presses) {
    // Each half of an axis is a direction: pressed past kPressAt, let go
    // under kReleaseAt, so a stick resting near the line does not chatter.
    const bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY;
    const int negative = vertical ? 0 : 2, positive = vertical ? 1 : 3;
    const PadButton buttons[4] = {PadButton::Up, PadButton::Down, PadButton::Left,
                                  PadButton::Right};
    // Both halves are tested on every move, so a stick thrown from full up to full down in one
    // event releases Up and presses Down.
    for (int side : {negative, positive}) {
        const int travel = side == negative ? -value : value;
        if (!pad.stickHeld[side] && travel >= kPressAt) {
            pad.stickHeld[side] = true;
            presses.push_back(buttons[side]);
        } else if (pad.stickHeld[side] && travel < kReleaseAt) {
            pad.stickHeld[side] = false;
        }
    }
}

// The loop runs until SDL's queue is empty, so events of other kinds are taken out and dropped
// too.
std::vector<PadButton> Gamepad::poll() {
    std::vector<PadButton> presses;
    if (!started_) return presses;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                // For an added controller `which` is a device index; in the removed and axis
                // events it is the instance id.
                openDevice(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (size_t i = 0; i < open_.size(); ++i)
                    if (open_[i].instance == event.cdevice.which) {
                        SDL_GameControllerClose(open_[i].controller);
                        open_.erase(open_.begin() + long(i));
                        // Leaves the loop because the erase has shifted the later entries. The
                        // held stick directions go with the entry, so a controller plugged in
                        // again starts with none held.
                        break;
                    }
                break;
            // Only the button going down is handled, so holding it gives a single press.
            case SDL_CONTROLLERBUTTONDOWN:
                switch (event.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        presses.push_back(PadButton::Up);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        presses.push_back(PadButton::Down);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        presses.push_back(PadButton::Left);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        presses.push_back(PadButton::Right);
                        break;
                    case SDL_CONTROLLER_BUTTON_A:
                        presses.push_back(PadButton::A);
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        presses.push_back(PadButton::B);
                        break;
                    case SDL_CONTROLLER_BUTTON_START:
                        presses.push_back(PadButton::Start);
                        break;
                    default:
                        break;
                }
                break;
            // Motion of the right stick and the triggers is ignored. The instance id picks the
            // controller, since each keeps its own held directions.
            case SDL_CONTROLLERAXISMOTION:
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                    event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    for (Open& pad : open_)
                        if (pad.instance == event.caxis.which)
                            stickMoved(pad, event.caxis.axis, event.caxis.value, presses);
                break;
            default:
                break;
        }
    }
    return presses;
}
