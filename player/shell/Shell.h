#pragma once

// The player's shell over freeglut: the process-wide state and the pieces
// of each frame, in the files of this folder.
//
//   ShellStart.cpp  start-up after the window: images, font, game, menu
//   ShellFrame.cpp  one frame in order: pacing, the gamepad and focus polled,
//                   then the input routed, the time step, the menu or the
//                   game, events, drawing
//   ShellInput.cpp  the callbacks queue keys and the mouse; routeInput hands
//                   the frame's input to the shell's keys, the menu or the game
//   ShellState.cpp  events of the game, settings kept, screenshots, the end
//
// main.cpp reads the command line and the settings, makes the window,
// registers the callbacks and starts the loop.

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchCalibration.h"
#include "BitmapFont.h"
#include "FrameTiming.h"
#include "Game.h"
#include "GameFrame.h"
#include "GameScene.h"
#include "Gamepad.h"
#include "GlutPlatform.h"
#include "Hud.h"
#include "ImageLibrary.h"
#include "LevelWatch.h"
#include "Menu.h"
#include "MenuView.h"
#include "PlayerOptions.h"
#include "SdlSoundCues.h"
#include "Settings.h"
#include "menu/MenuPages.h"

// What a callback of the window system or the frame's polling brings, kept
// until the frame routes it (routeInput).
struct InputEvent {
    enum Kind { Key, SpecialKey, MouseButton, MouseMotion, Pad, FocusLost } kind;
    int key = 0;    // Key: the character; SpecialKey: GLUT's key code; MouseButton: the button
    int state = 0;  // MouseButton: GLUT_DOWN or GLUT_UP
    int x = 0, y = 0;
    PadButton pad = PadButton::A;
};

// The process-wide state of the player, one instance for the whole run.

struct Shell {
    PlayerOptions options;
    GameFolders folders;  // where the game's files are and where it writes
    std::unique_ptr<SdlSoundCues> sound;
    std::unique_ptr<Gamepad> gamepad;
    std::unique_ptr<GlutPlatform> platform;
    float aspect = 800.0f / 600.0f;
    bool wireframe = false;
    FrameClock frameClock;  // the time step of each frame
    BitmapFont font;
    GLuint splash = 0;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<Game> game;
    std::unique_ptr<GameScene> scene;
    BenchTimes bench;
    // Frames the pacer let pass without drawing (a still menu): --frames
    // counts them with the drawn ones.
    long framesSkipped = 0;
    FramePacer pacer;
    // Input since the last frame, in the order it came.
    std::vector<InputEvent> input;
    bool screenshotSaved = false;
    // F12 asks for a picture of the next frame; a short line then says
    // where it went (or why not) for a few seconds of the player's time
    // (the wall clock, also when the game runs on a fixed frame time).
    bool screenshotWanted = false;
    std::string notice;
    std::chrono::steady_clock::time_point noticeUntil;
    // What --summary reports: completed campaign levels and crashes seen.
    int levelsCompleted = 0;
    int crashes = 0;
    // The settings file (marked where a setting changes), and the settings
    // as the program had them when it was last written: what the command
    // line gave stays out of the file until the player changes it.
    SettingsStore settings;
    Settings lastSeen;
    std::unique_ptr<LevelWatch> watch;  // --watch: the level's file, followed
};

extern Shell* shell;  // created in main, never destroyed before the process ends

// Synchronises buffer swaps with the display where the driver offers it.
void setSwapInterval(int interval);
// Saves the picture of the window's front or back buffer as a PNG file.
bool saveScreenshot(const std::string& path, GLenum buffer);
// F12's picture of the frame just drawn (the back buffer, before the swap)
// in the user's pictures folder, with the notice naming the file.
void saveScreenshotForPlayer();
// The notice over the frame while it lasts.
void drawNotice();
[[noreturn]] void quitProgram(int exitCode);
// Ends the program once a callback has asked for it (through the platform).
void quitIfRequested();
// Reads the settings file (before the window is made), saying on standard
// error what went wrong.
void loadSettings();
// Where the settings live in the running program, as they are now.
LiveSettings liveSettings();
Settings currentSettings();
// Hands what the game reported to the menu, the summary and the window
// system, lets the scene prepare a new level and keeps changed settings.
void routeGameEvents();
// --watch (ShellWatch.cpp): reloads the level on saves and comes to the front
// on SIGUSR1.
void startLevelWatch();

// A game in play pauses when the window loses the keyboard or is hidden; it
// goes on only on the player's own pause key.
void pauseUnattendedGame();
// Routes the input queued since the last frame, in order, to the shell's own
// keys, the menu (and its questions) or the game; the game's events after each.
void routeInput();

// GLUT callbacks.
void reshape(int width, int height);
void idle();
void visibility(int state);
void display();
void keyboard(unsigned char key, int x, int y);
void special(int key, int x, int y);
void mouse(int button, int state, int x, int y);
void motion(int x, int y);

// Everything after the window: images, font, game, menu; a game asked for
// on the command line starts at once.
void initApplication();
