#include "LockKeys.h"

#include <wx/utils.h>

// After the toolkit: X11 defines names (None, Status) its headers use.
#include <X11/XKBlib.h>

namespace {

// A connection of our own to the X server for the indicators; none on a
// display that is not X.
Display* indicatorDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

bool indicator(Display* display, const char* name, bool fallback) {
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return fallback;
    return on;
}

}  // namespace

LockKeyStates LockKeys::read() {
    LockKeyStates s;
    s.caps = wxGetKeyState(WXK_CAPITAL);
    s.num = wxGetKeyState(WXK_NUMLOCK);
    bool scrollIndicator = false;
    if (Display* display = indicatorDisplay()) {
        s.caps = indicator(display, "Caps Lock", s.caps);
        s.num = indicator(display, "Num Lock", s.num);
        scrollIndicator = indicator(display, "Scroll Lock", false);
    }
    scrollIndicatorSeen_ = scrollIndicatorSeen_ || scrollIndicator;
    s.scroll = scrollIndicatorSeen_ ? scrollIndicator : scrollToggled_;
    return s;
}
