#pragma once

// Whether Caps Lock, Num Lock and Scroll Lock are on: the keyboard's own
// indicators where the X keyboard extension tells them, else the toolkit's
// key state.
struct LockKeyStates {
    bool caps = false, num = false, scroll = false;
    bool operator==(const LockKeyStates& o) const {
        return caps == o.caps && num == o.num && scroll == o.scroll;
    }
    bool operator!=(const LockKeyStates& o) const { return !(*this == o); }
};

LockKeyStates lockKeyStates();
