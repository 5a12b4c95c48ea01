// Input as GLUT, the gamepad and the focus watch bring it: queued by the
// callbacks and routed once a frame, in order, to the shell's own keys, the
// menu while it is shown, or the game.
#include "Shell.h"

namespace {

// A key bound to the menu or to mute acts anywhere but in the name box and
// while the Controls page waits for a key; the rest go to the menu while it
// is shown and to the game otherwise.
bool shellKey(int code) {
    Shell& s = *shell;
    if (s.menu->shown() && (s.menu->nameEntry() || s.menu->capturing() >= 0)) return false;
    if (code == s.game->keys.key(GameAction::Menu)) {
        // Over the menu the key goes back a page (closing the main menu over a
        // running game); otherwise it opens the menu.
        if (s.menu->shown()) {
            s.menu->back();
            return true;
        }
        s.menu->toggleMenu();
        return false;  // the opened menu sees the key too
    }
    if (code == s.game->keys.key(GameAction::Mute)) {
        s.menu->toggleMute();
        return true;
    }
    return false;
}

void keyPressed(unsigned char key) {
    Shell& s = *shell;
    s.menu->setDevice(InputDevice::Keyboard);
    if (!shellKey(characterKey(key))) {
        if (s.menu->shown())
            s.menu->menuKeyPressed(key);
        else
            s.game->keyPressed(key);
    }
    routeGameEvents();
    quitIfRequested();
}

void specialPressed(int key) {
    Shell& s = *shell;
    s.menu->setDevice(InputDevice::Keyboard);
    // While the Controls page waits for a key every key is its: F1, F4 and
    // F10 are refused there and do nothing else.
    if (s.menu->shown() && s.menu->capturing() >= 0) {
        s.menu->menuSpecialKeyPressed(key);
        routeGameEvents();
        quitIfRequested();
        return;
    }
    if (key == GLUT_KEY_F10) {
        // Over a game in progress F10 asks first (F10 again, or Yes, quits).
        if (!s.game->running || (s.menu->shown() && s.menu->onPage(menupages::quitQuestion)))
            quitProgram(0);
        s.menu->askQuit();
        return;
    }
    // F12 takes a picture of the next frame, unless the player gave the key
    // to an action of the game.
    const int code = specialKey(key);
    if (key == GLUT_KEY_F12 && s.game->keys.actionFor(code, true) < 0 &&
        s.game->keys.actionFor(code, false) < 0) {
        s.screenshotWanted = true;
        return;
    }
    if (key == GLUT_KEY_F4) {
        s.platform->toggleFullScreen();
        s.settings.markChanged();
        s.menu->displayChanged();  // the Display page shows the new state
    }
    if (key == GLUT_KEY_F1) s.wireframe = !s.wireframe;
    if (!shellKey(specialKey(key))) {
        if (s.menu->shown())
            s.menu->menuSpecialKeyPressed(key);
        else
            s.game->specialKeyPressed(key);
    }
    routeGameEvents();
    quitIfRequested();
}

void mouseButton(int button, int state, int x, int y) {
    Shell& s = *shell;
    if (!s.menu->shown()) return;
    s.menu->menuMouseButton(button, state, x, y);
    routeGameEvents();
    quitIfRequested();
}

void mouseMotion(int x, int y) {
    Shell& s = *shell;
    if (!s.menu->shown()) return;
    s.menu->menuMouseMotion(x, y);
    routeGameEvents();
    quitIfRequested();
}

// A press of a gamepad: Start opens and closes the menu; the rest go to the
// menu while it is shown and to the game otherwise.
void padPressed(PadButton button) {
    Shell& s = *shell;
    routePadPress(*s.menu, *s.game, button);
    routeGameEvents();
    quitIfRequested();
}

}  // namespace

void routeInput() {
    Shell& s = *shell;
    // What routing brings about (a page, a question) sees the input after it.
    std::vector<InputEvent> input;
    input.swap(s.input);
    for (const InputEvent& e : input) {
        switch (e.kind) {
            case InputEvent::Key:
                keyPressed((unsigned char)e.key);
                break;
            case InputEvent::SpecialKey:
                specialPressed(e.key);
                break;
            case InputEvent::MouseButton:
                mouseButton(e.key, e.state, e.x, e.y);
                break;
            case InputEvent::MouseMotion:
                mouseMotion(e.x, e.y);
                break;
            case InputEvent::Pad:
                padPressed(e.pad);
                break;
            case InputEvent::FocusLost:
                pauseUnattendedGame();
                break;
        }
    }
}

void keyboard(unsigned char key, int, int) {
    glutPostRedisplay();
    shell->input.push_back({InputEvent::Key, key});
}

void special(int key, int, int) {
    glutPostRedisplay();
    shell->input.push_back({InputEvent::SpecialKey, key});
}

void mouse(int button, int state, int x, int y) {
    if (!shell->menu->shown()) return;
    glutPostRedisplay();
    shell->input.push_back({InputEvent::MouseButton, button, state, x, y});
}

void motion(int x, int y) {
    if (!shell->menu->shown()) return;
    glutPostRedisplay();
    shell->input.push_back({InputEvent::MouseMotion, 0, 0, x, y});
}
