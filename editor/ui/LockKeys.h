#pragma once

// Whether Caps Lock, Num Lock and Scroll Lock are on.
struct LockKeyStates {
    bool caps = false, num = false, scroll = false;
    bool operator==(const LockKeyStates& o) const {
        return caps == o.caps && num == o.num && scroll == o.scroll;
    }
    bool operator!=(const LockKeyStates& o) const { return !(*this == o); }
};

// Reads the keyboard's own indicators where the X keyboard extension tells
// them, else the toolkit's key state. Under X's usual key maps Scroll Lock
// lights no indicator at all: until its indicator has been seen lit, Scroll
// Lock counts as on after an odd number of presses the window has seen.
class LockKeys {
public:
    LockKeyStates read();
    void scrollLockPressed() { scrollToggled_ = !scrollToggled_; }

private:
    bool scrollToggled_ = false;
    bool scrollIndicatorSeen_ = false;
};
