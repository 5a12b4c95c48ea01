// --watch: the level follows its file (LevelWatch), and the window comes to
// the front when the program that started it asks (SIGUSR1, as the editor's
// Play Level does for the game it keeps).
#include <X11/Xatom.h>

#include <csignal>

#include "LevelWatch.h"
#include "Shell.h"

namespace {

constexpr int kWatchPeriodMs = 100;
constexpr auto kReloadNoticeTime = std::chrono::seconds(4);

volatile std::sig_atomic_t raiseAsked = 0;

void askToRaise(int) {
    raiseAsked = 1;
}

// Brings the window to the front with the keyboard: on top of the stack and,
// through a window manager, the active window.
void raiseWindow() {
    glutShowWindow();
    glutPopWindow();
    Display* display = glXGetCurrentDisplay();
    const Window own = glXGetCurrentDrawable();
    if (!display || !own) return;
    XRaiseWindow(display, own);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = own;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // asked for by the user, through another program
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Without a window manager the keyboard is given here.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, own, &attributes) && attributes.map_state == IsViewable)
        XSetInputFocus(display, own, RevertToParent, CurrentTime);
    XFlush(display);
}

void reloadFromFile() {
    Shell& s = *shell;
    std::string text, error;
    LevelReload reload;
    if (readLevelFileText(s.watch->path(), text, error))
        reload = reloadLevelText(*s.game, s.watch->path(), text);
    else
        reload.error = error;
    s.notice = reloadNotice(reload);
    std::fprintf(stderr, "coilquest_player: %s\n", s.notice.c_str());
    // An error stays on screen until a save reads again.
    s.noticeUntil =
        std::chrono::steady_clock::now() +
        (reload.outcome == LevelReload::Unreadable ? std::chrono::hours(24) : kReloadNoticeTime);
    routeGameEvents();
    glutPostRedisplay();
}

void watchTick(int) {
    Shell& s = *shell;
    if (raiseAsked) {
        raiseAsked = 0;
        raiseWindow();
    }
    if (s.watch && s.watch->saved()) reloadFromFile();
    glutTimerFunc(kWatchPeriodMs, watchTick, 0);
}

}  // namespace

void startLevelWatch() {
    Shell& s = *shell;
    struct sigaction action {};
    action.sa_handler = askToRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    s.watch = std::make_unique<LevelWatch>(s.options.level);
    if (!s.watch->watching())
        std::fprintf(stderr, "coilquest_player: cannot watch %s for saves: %s\n",
                     s.options.level.c_str(), s.watch->error().c_str());
    // A timer, not the idle callback: a window that is covered gets none.
    glutTimerFunc(kWatchPeriodMs, watchTick, 0);
}
