/*
 * Runs the game offscreen in frames of fixed length. Each frame moves the platform's clock, steps
 * either the menu or the game, and then passes the reported events on before anything is drawn.
 * Crashes, completed levels and an unreadable level are recorded in the shell; other events go to
 * the menu.
 */
#include "FuzzGame.h"

#include <GL/gl.h>

#include "GameFrame.h"
#include "Hud.h"
#include "MenuView.h"

FuzzShell::FuzzShell(int width, int height) : platform(width, height) {
    font.screen = &platform;
    scene = std::make_unique<GameScene>();
    game = std::make_unique<Game>(sound, folders);
    game->playerName = "FUZZ";
    game->autopilot = true;
    menu = std::make_unique<Menu>(*game, platform, sound);
    menu->quitAction = [this] { platform.quit(0); };
    scene->drawHud = [this](const Game& g) { drawHud(g, font); };
}

// The menu was built on a reference to the game, so it goes first.
FuzzShell::~FuzzShell() {
    menu.reset();
    game.reset();
    scene.reset();  // its GL resources, while the context is current
}

void FuzzShell::routeGameEvents() {
    for (const GameEvent& event : game->takeEvents()) {
        switch (event.type) {
            case GameEventType::Crash:
                crashes += 1;
                break;
            case GameEventType::LevelCompleted:
                levelsCompleted += 1;
                break;
            case GameEventType::LevelUnreadable:
                levelUnreadable = true;
                break;
            default:
                menu->gameEvent(event);
                break;
        }
    }
    scene->prepare(*game);
}

void FuzzShell::draw() {
    beginGameFrame(float(platform.windowWidth()) / float(platform.windowHeight()));
    glColor3f(1, 1, 1);
    if (menu->shown()) {
        menu->followLayout(platform.windowWidth(), platform.windowHeight());
        drawMenu(*menu, font, platform.windowWidth(), platform.windowHeight(), 0);
    } else
        scene->renderView(*game);
    glFinish();
}

// Events from starting the game are routed before the first frame, so the scene is prepared before
// it is drawn. drawEvery is a divisor and must not be 0.
void FuzzShell::run(int frames, int drawEvery) {
    routeGameEvents();
    for (int frame = 0; frame < frames; ++frame) {
        if (platform.quitRequested || levelUnreadable) return;
        platform.now += kFrameMs;
        if (menu->shown()) {
            game->advanceClock(kFrameMs);
            menu->menuStep();
        } else
            game->gameStep(kFrameMs);
        routeGameEvents();
        if (frame % drawEvery == 0) draw();
    }
}
