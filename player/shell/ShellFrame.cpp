// One frame of the player, in order: the pacing, the gamepad and the
// window's focus polled, then the frame's input routed (routeInput), the
// clamped time step, the menu or the game, their events, and the drawing.
#include "Shell.h"

// ---------------------------------------------------------------------------
// GLUT callbacks

void reshape(int width, int height) {
    Shell& s = *shell;
    s.platform->setWindowSize(width, height);
    // A window of height 0 keeps the last usable aspect ratio.
    if (height > 0) s.aspect = float(width) / float(height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_MODELVIEW);
}

namespace {

// Presses of every gamepad, routed with the frame's other input.
void pollGamepad() {
    Shell& s = *shell;
    for (PadButton button : s.gamepad->poll()) {
        glutPostRedisplay();
        InputEvent press{InputEvent::Pad};
        press.pad = button;
        s.input.push_back(press);
    }
}

// ---------------------------------------------------------------------------
// A game in play pauses when the window loses the keyboard or is hidden; it
// goes on only on the player's own pause key.

// Whether the window has the keyboard: false only when another window has
// it (with no window manager the focus follows the pointer: kept).
bool windowHasFocus() {
    Display* display = glXGetCurrentDisplay();
    const Window own = glXGetCurrentDrawable();
    if (!display || !own) return true;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == PointerRoot) return true;
    if (focus == None) return false;
    // The focus on the window or on the frame a window manager put round it.
    for (Window w = own; w != None;) {
        if (w == focus) return true;
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (w == root) break;
        w = parent;
    }
    return false;
}

void watchFocus() {
    static int lastCheck = -1000;
    static bool hadFocus = true;
    const int now = shell->platform->elapsedMilliseconds();
    if (now - lastCheck < 250) return;
    lastCheck = now;
    const bool focused = windowHasFocus();
    if (hadFocus && !focused) {
        glutPostRedisplay();
        shell->input.push_back({InputEvent::FocusLost});
    }
    hadFocus = focused;
}

}  // namespace

void pauseUnattendedGame() {
    Shell& s = *shell;
    if (s.game->running && !s.menu->shown() && !s.game->autopilot) s.game->pause();
}

void idle() {
    Shell& s = *shell;
    if (s.pacer.maxFps != s.platform->frameCap()) {
        // The Display page changed the cap.
        s.pacer.maxFps = s.platform->frameCap();
        setSwapInterval(s.pacer.maxFps > 0 ? 1 : 0);
    }
    s.pacer.wait();
    pollGamepad();
    watchFocus();
    // The menu changes only when its selection blinks or the player acts
    // (input callbacks ask for a frame themselves): no frame is drawn for nothing.
    if (s.menu->shown() && !s.menu->frameDue() && s.pacer.maxFps > 0) {
        // The frozen game's clock goes on as if the frame had been drawn, so
        // the first game frame after the menu does not take up the pause.
        s.game->advanceClock(s.frameClock.step(s.platform->elapsedMilliseconds()));
        s.framesSkipped += 1;
        if (s.options.frames > 0 && s.bench.frames + s.framesSkipped >= s.options.frames)
            quitProgram(0);
        return;
    }
    glutPostRedisplay();
}

void visibility(int state) {
    if (state != GLUT_VISIBLE) pauseUnattendedGame();
    glutIdleFunc(state == GLUT_VISIBLE ? idle : nullptr);
}

void display() {
    Shell& s = *shell;
    Game& game = *s.game;
    using Clock = BenchTimes::Clock;
    if (s.bench.frames == 0) s.bench.firstFrame = Clock::now();

    // The input since the last frame, then the time step, the menu or the
    // game, and the drawing.
    routeInput();
    beginGameFrame(s.aspect);

    const int dt = s.frameClock.step(s.platform->elapsedMilliseconds());

    glColor3f(1, 1, 1);
    bool gameFrame = false;
    double stepMs = 0;
    Clock::time_point renderStart;
    const MusicChoice music = musicFor(game, s.menu->shown());
    s.sound->music(music.track, music.gain, dt);
    const bool menuFrame = s.menu->shown();
    if (menuFrame) {
        // The frozen game's clock moves on; an action waiting for the name runs here,
        // with the other events, before anything is drawn.
        game.advanceClock(dt);
        s.menu->menuStep();
        routeGameEvents();
        quitIfRequested();
    }
    if (s.menu->shown()) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        s.menu->followLayout(s.platform->windowWidth(), s.platform->windowHeight());
        drawMenu(*s.menu, s.font, s.platform->windowWidth(), s.platform->windowHeight(), s.splash);
    } else if (menuFrame) {
        // The action closed the menu (a game started): the game is shown,
        // its first step comes with the next frame.
        glPolygonMode(GL_FRONT_AND_BACK, s.wireframe ? GL_LINE : GL_FILL);
        s.scene->renderView(game);
    } else {
        gameFrame = true;
        glPolygonMode(GL_FRONT_AND_BACK, s.wireframe ? GL_LINE : GL_FILL);
        const Clock::time_point stepStart = Clock::now();
        game.gameStep(dt);
        stepMs = BenchTimes::since(stepStart);
        routeGameEvents();
        quitIfRequested();
        renderStart = Clock::now();
        s.scene->renderView(game);
    }
    if (s.screenshotWanted) {
        s.screenshotWanted = false;
        saveScreenshotForPlayer();
    }
    drawNotice();
    const bool lastFrame =
        s.options.frames > 0 && s.bench.frames + s.framesSkipped + 1 >= s.options.frames;
    if (lastFrame && !s.options.screenshot.empty()) {
        saveScreenshot(s.options.screenshot, GL_BACK);
        s.screenshotSaved = true;
    }
    glutSwapBuffers();
    if (s.options.bench && gameFrame) {
        s.bench.stepMs.push_back(stepMs);
        s.bench.renderMs.push_back(BenchTimes::since(renderStart));
    }
    s.bench.frames += 1;
    s.platform->frameDone();
    if (lastFrame) quitProgram(0);
}
