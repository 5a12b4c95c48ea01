// Keys and the mouse as GLUT hands them: to the shell's own keys, the menu
// while it is shown, or the game.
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

}  // namespace

void keyboard(unsigned char key, int, int) {
    Shell& s = *shell;
    glutPostRedisplay();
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

void special(int key, int, int) {
    Shell& s = *shell;
    glutPostRedisplay();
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

void mouse(int button, int state, int x, int y) {
    Shell& s = *shell;
    if (!s.menu->shown()) return;
    glutPostRedisplay();
    s.menu->menuMouseButton(button, state, x, y);
    routeGameEvents();
    quitIfRequested();
}

void motion(int x, int y) {
    Shell& s = *shell;
    if (!s.menu->shown()) return;
    glutPostRedisplay();
    s.menu->menuMouseMotion(x, y);
    routeGameEvents();
    quitIfRequested();
}
