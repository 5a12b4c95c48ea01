#pragma once

// The game as its shell runs it, for the fuzz targets: a Game with a silent
// sound, the scene and the heads-up display drawn offscreen, the menu over a
// fixed-size window, and frames of a fixed length in which the autopilot
// plays. No clock is read: every run of an input is the same run.

#include <memory>
#include <string>

#include "BitmapFont.h"
#include "Game.h"
#include "GameFolders.h"
#include "GameScene.h"
#include "Menu.h"
#include "Platform.h"
#include "SoundCues.h"

// A window of a fixed size whose clock the frames move on.
class FuzzPlatform : public Platform {
public:
    FuzzPlatform(int width, int height) : width_(width), height_(height) {}
    int now = 0;
    bool quitRequested = false;

    int elapsedMilliseconds() const override { return now; }
    int windowWidth() const override { return width_; }
    int windowHeight() const override { return height_; }
    void showCursor(bool) override {}
    void warpPointer(int, int) override {}
    void requestRedisplay() override {}
    void toggleFullScreen() override {}
    void quit(int) override { quitRequested = true; }

private:
    int width_, height_;
};

// One game, its scene, font and menu in the current GL context (the size of
// the platform's window), in the layout of a source tree whose bin/ is the
// working directory. Start a game on the Game, then run frames.
class FuzzShell {
public:
    static constexpr int kFrameMs = 16;

    FuzzShell(int width, int height);
    ~FuzzShell();
    FuzzShell(const FuzzShell&) = delete;
    FuzzShell& operator=(const FuzzShell&) = delete;

    SilentSoundCues sound;
    GameFolders folders = GameFolders::workingDirectory();
    FuzzPlatform platform;
    BitmapFont font;
    std::unique_ptr<Game> game;
    std::unique_ptr<GameScene> scene;
    std::unique_ptr<Menu> menu;
    int levelsCompleted = 0;
    int crashes = 0;
    bool levelUnreadable = false;

    // Runs `frames` frames of kFrameMs as the shell's display does: under the
    // menu only the clock moves, else a rules step; what the game reported
    // goes to the menu. Every `drawEvery`th frame (and the first) is drawn.
    // Stops early when the menu or the game asked the program to end.
    void run(int frames, int drawEvery);
    // Hands what the game reported to the menu, then lets the scene prepare
    // a level the game (re)loaded, as the shell does after every callback.
    void routeGameEvents();
    // Draws one frame: the menu while it is shown, else the game's view with
    // the heads-up display.
    void draw();
};
