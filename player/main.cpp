// coilquest_player: the game's entry point and frame loop over freeglut.
//
// Start-up: sound, GLUT and the window, images, the font, the Menu and the
// Game, the main menu, then the GLUT main loop. Every frame is one display
// callback; keys go to the menu while it is shown and to the game otherwise.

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
#include "Game.h"
#include "GameFrame.h"
#include "GameScene.h"
#include "Gamepad.h"
#include "GlutPlatform.h"
#include "Hud.h"
#include "ImageLibrary.h"
#include "Menu.h"
#include "MenuView.h"
#include "SdlSoundCues.h"
#include "Settings.h"
#include "menu/MenuPages.h"

namespace {

// Pictures under the game's data folder.
const char* const kFontFile = "Fonts/characters.tga";
const char* const kSnakeSkinFile = "snake_skin/skin_1.jpg";
const char* const kSnakeHeadFile = "snake_skin/snake_head_sharpened.jpg";
const char* const kSplashFile = "Textures/Player Interface/splash.bmp";

// ---------------------------------------------------------------------------
// Command line

struct Options {
    bool autopilot = false;
    std::string level;       // training game on this file at once
    bool campaign = false;   // campaign at once
    std::string name;        // player name
    int fixedDtMs = 0;       // 0: the real clock
    long frames = 0;         // 0: no frame limit
    std::string screenshot;  // PNG of the last frame
    bool windowed = false;
    bool bench = false;
    bool summary = false;
    long maxFps = -1;  // -1: not given (60, or uncapped for --bench and --fixed-dt)
};

const char* const kUsage =
    "Usage: coilquest_player [options] [GLUT options]\n"
    "Starts the game in full screen in its main menu. The game finds its files\n"
    "from where it is: beside ../data and ../Levels in a source tree, or in\n"
    "../share/games/coilquest when installed; installed, it keeps its high scores\n"
    "in $XDG_DATA_HOME/coilquest. A FILE given below is taken from the folder\n"
    "the game is started in.\n"
    "\n"
    "Options (for tests, benchmarks and machines without a player):\n"
    "  --autopilot       the snake steers itself and resumes after every message\n"
    "  --level FILE      start a training game on the level FILE at once\n"
    "  --campaign        start the campaign at once (under the name of --name)\n"
    "  --name NAME       the player's name (at most 9 characters are kept)\n"
    "  --fixed-dt MS     every frame advances the game and its clock by MS milliseconds\n"
    "  --frames N        quit with exit code 0 after N frames\n"
    "  --screenshot FILE.png  save the last frame shown as a PNG picture at exit\n"
    "  --windowed        start in an 800 x 600 window instead of full screen\n"
    "  --bench           print frame rate and per-frame step and render times at exit:\n"
    "                    bench: frames=N fps=F step_ms_median=A step_ms_p99=B\n"
    "                           render_ms_median=C render_ms_p99=D load_ms=E\n"
    "                           calib_ms=F floor_ratio=R (the median render time\n"
    "                           over that of a full-window textured quad, drawn\n"
    "                           after the game's frames at the same size)\n"
    "  --max-fps N       draw at most N frames a second (60 by default; 0: as many as\n"
    "                    the machine can; --bench and --fixed-dt runs are uncapped\n"
    "                    unless --max-fps is given)\n"
    "  --summary         report on standard output when a campaign level is completed\n"
    "                    and, at exit, how the game stands:\n"
    "                    summary: frames=N levels_completed=K crashes=C lives=L score=S\n"
    "  --help            this text\n"
    "  --version         the game's version\n"
    "\n"
    "The player's choices (name, skill, input mode, camera, keys, volumes, display)\n"
    "are kept in $XDG_CONFIG_HOME/coilquest/coilquest.ini (~/.config/...); --name\n"
    "and --windowed override them for one run without changing the file.\n"
    "\n"
    "Keys (the Controls page changes them): arrows steer, Space starts and pauses,\n"
    "Escape opens and closes the menu, M mutes, F1 wireframe, F2 follow camera,\n"
    "F4 full screen, F10 quit, W S A D turn the camera. A gamepad steers with its\n"
    "d-pad or left stick; A starts and pauses, B goes back, Start opens the menu.\n";

bool parseNumber(const char* text, long minimum, long& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < minimum) return false;
    value = v;
    return true;
}

// Takes the program's own options out of argv (the rest is GLUT's). Returns
// -1 to go on, otherwise the exit code to end with.
int parseOptions(int& argc, char** argv, Options& options) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "coilquest_player: %s needs %s\n", arg.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("Coilquest " COILQUEST_VERSION);
            return 0;
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--campaign") {
            options.campaign = true;
        } else if (arg == "--windowed") {
            options.windowed = true;
        } else if (arg == "--bench") {
            options.bench = true;
        } else if (arg == "--summary") {
            options.summary = true;
        } else if (arg == "--level" || arg == "--name" || arg == "--screenshot") {
            const char* v = value(arg == "--name" ? "a name" : "a file");
            if (!v) return 2;
            (arg == "--level"  ? options.level
             : arg == "--name" ? options.name
                               : options.screenshot) = v;
        } else if (arg == "--max-fps") {
            const char* v = value("a number");
            if (!v) return 2;
            if (!parseNumber(v, 0, number) || number > 100000L) {
                std::fprintf(stderr,
                             "coilquest_player: --max-fps needs a whole number from 0, not '%s'\n",
                             v);
                return 2;
            }
            options.maxFps = number;
        } else if (arg == "--fixed-dt" || arg == "--frames") {
            const char* v = value("a number");
            if (!v) return 2;
            if (!parseNumber(v, 1, number) || number > 1000000000L) {
                std::fprintf(stderr,
                             "coilquest_player: %s needs a positive whole number, not '%s'\n",
                             arg.c_str(), v);
                return 2;
            }
            if (arg == "--fixed-dt")
                options.fixedDtMs = int(number);
            else
                options.frames = number;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "coilquest_player: unknown option '%s'\n\n%s", arg.c_str(),
                         kUsage);
            return 2;
        } else {
            argv[kept++] = argv[i];  // for glutInit
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (options.campaign && !options.level.empty()) {
        std::fprintf(stderr, "coilquest_player: --campaign and --level exclude each other\n");
        return 2;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Frame timings of --bench

// Calibration frames drawn at the end of a --bench run.
constexpr int kCalibrationFrames = 60;

struct BenchTimes {
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    Clock::time_point firstFrame;
    std::vector<double> stepMs;
    std::vector<double> renderMs;
    double loadMs = 0;

    static double since(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }
    static double percentile99(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        size_t index = size_t(std::ceil(0.99 * double(v.size())));
        return v[std::min(v.size(), std::max<size_t>(index, 1)) - 1];
    }
    // `calibMs`: the calibration frame's median (BenchCalibration.h).
    void print(double calibMs) const {
        const double seconds = frames > 0 ? since(firstFrame) * 0.001 : 0;
        std::printf(
            "bench: frames=%ld fps=%.1f step_ms_median=%.4f step_ms_p99=%.4f render_ms_median=%.3f "
            "render_ms_p99=%.3f load_ms=%.2f calib_ms=%.3f floor_ratio=%.2f\n",
            frames, seconds > 0 ? double(frames) / seconds : 0.0, median(stepMs),
            percentile99(stepMs), median(renderMs), percentile99(renderMs), loadMs, calibMs,
            calibMs > 0 ? median(renderMs) / calibMs : 0.0);
    }
};

// ---------------------------------------------------------------------------
// Frame pacing: frames start at most `maxFps` times a second; the time left
// is slept away instead of drawn again. Game time still comes from the
// measured frame time.

struct FramePacer {
    using Clock = std::chrono::steady_clock;
    long maxFps = 60;  // 0: uncapped
    Clock::time_point nextFrame;
    bool started = false;

    void wait() {
        if (maxFps <= 0) return;
        const auto period = std::chrono::nanoseconds(1000000000L / maxFps);
        const Clock::time_point now = Clock::now();
        if (started && now < nextFrame) {
            std::this_thread::sleep_until(nextFrame);
            nextFrame += period;
        } else {
            // First frame, or late: the rate starts again from now.
            nextFrame = now + period;
            started = true;
        }
    }
};

// Synchronises buffer swaps with the display where the driver offers it.
void setSwapInterval(int interval) {
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!extensions) return;
    const auto entry = [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    };
    if (std::strstr(extensions, "GLX_EXT_swap_control")) {
        using Swap = void (*)(Display*, GLXDrawable, int);
        if (auto swap = reinterpret_cast<Swap>(entry("glXSwapIntervalEXT")))
            swap(display, glXGetCurrentDrawable(), interval);
    } else if (std::strstr(extensions, "GLX_MESA_swap_control")) {
        using Swap = int (*)(unsigned);
        if (auto swap = reinterpret_cast<Swap>(entry("glXSwapIntervalMESA")))
            swap(unsigned(interval));
    }
}

// ---------------------------------------------------------------------------
// The process-wide state of the player, one instance for the whole run.

struct Shell {
    Options options;
    GameFolders folders;  // where the game's files are and where it writes
    std::unique_ptr<SdlSoundCues> sound;
    std::unique_ptr<Gamepad> gamepad;
    std::unique_ptr<GlutPlatform> platform;
    float aspect = 800.0f / 600.0f;
    bool wireframe = false;
    int previousFrameTime = 0;
    BitmapFont font;
    GLuint splash = 0;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<Game> game;
    std::unique_ptr<GameScene> scene;
    BenchTimes bench;
    FramePacer pacer;
    bool screenshotSaved = false;
    // What --summary reports: completed campaign levels and crashes seen.
    int levelsCompleted = 0;
    int crashes = 0;
    // The settings file: what it holds, and what the game last had.
    std::string settingsPath;
    Settings fileSettings;
    Settings lastSeen;
    bool settingsWriteFailed = false;
};

Shell* shell = nullptr;  // created in main, never destroyed before the process ends

// ---------------------------------------------------------------------------
// Images

// Saves the picture of the window's front or back buffer as a PNG file.
bool saveScreenshot(const std::string& path, GLenum buffer) {
    const int w = shell->platform->windowWidth();
    const int h = shell->platform->windowHeight();
    if (w <= 0 || h <= 0) return false;
    Image frame;
    frame.width = w;
    frame.height = h;
    frame.channels = 3;
    frame.pixels.resize(size_t(w) * size_t(h) * 3);
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, the row order of Image.
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, frame.pixels.data());
    const bool ok = saveImage(path, frame, ImageFileFormat::Png);
    if (!ok)
        std::fprintf(stderr, "coilquest_player: could not save the screenshot '%s'\n",
                     path.c_str());
    return ok;
}

// ---------------------------------------------------------------------------
// Ending the program

[[noreturn]] void quitProgram(int exitCode) {
    Shell& s = *shell;
    if (!s.options.screenshot.empty() && !s.screenshotSaved) {
        s.screenshotSaved = true;
        // After the swap the back buffer still holds the last frame with
        // Mesa's software renderers; the front buffer reads back black there.
        saveScreenshot(s.options.screenshot, GL_BACK);
    }
    if (s.options.bench) {
        // The calibration frames after the game's, at the same window size.
        const double calibMs =
            s.bench.frames > 0 ? calibrationFrameMs(kCalibrationFrames, s.platform->windowWidth(),
                                                    s.platform->windowHeight(), glutSwapBuffers)
                               : 0.0;
        s.bench.print(calibMs);
    }
    if (s.options.summary)
        std::printf("summary: frames=%ld levels_completed=%d crashes=%d lives=%d score=%d\n",
                    s.bench.frames, s.levelsCompleted, s.crashes, s.game ? s.game->lives : 0,
                    s.game ? s.game->score : 0);
    s.gamepad.reset();
    if (s.sound) s.sound->close();
    s.scene.reset();  // its GL resources, while the context is current
    std::fflush(stdout);
    std::exit(exitCode);
}

// Ends the program once a callback has asked for it (through the platform).
void quitIfRequested() {
    if (shell->platform->quitRequested()) quitProgram(shell->platform->exitCode());
}

// ---------------------------------------------------------------------------
// Settings

LiveSettings liveSettings() {
    Shell& s = *shell;
    return {*s.game, *s.sound, *s.platform};
}

Settings currentSettings() {
    return captureSettings(liveSettings());
}

// Writes the file when the player changed a setting. A setting given on the
// command line is the file's as long as it keeps the value given.
void keepSettings() {
    Shell& s = *shell;
    const Settings now = currentSettings();
    if (now == s.lastSeen) return;
    Settings kept = now;
    if (!s.options.name.empty() && now.playerName == s.lastSeen.playerName)
        kept.playerName = s.fileSettings.playerName;
    if (s.options.windowed && now.display.fullScreen == s.lastSeen.display.fullScreen)
        kept.display.fullScreen = s.fileSettings.display.fullScreen;
    s.lastSeen = now;
    if (kept == s.fileSettings) return;
    std::string error;
    if (writeSettings(s.settingsPath, kept, error)) {
        s.fileSettings = kept;
        s.settingsWriteFailed = false;
    } else if (!s.settingsWriteFailed) {
        s.settingsWriteFailed = true;  // said once
        std::fprintf(stderr, "coilquest_player: could not write the settings file %s: %s\n",
                     s.settingsPath.c_str(), error.c_str());
    }
}

// Hands what the game reported to the menu, the summary and the window
// system, then lets the scene prepare a level the game has (re)loaded.
// Runs after every callback that reaches the game or the menu.
void routeGameEvents() {
    Shell& s = *shell;
    for (const GameEvent& event : s.game->takeEvents()) {
        switch (event.type) {
            case GameEventType::Crash:
                s.crashes += 1;
                break;
            case GameEventType::LevelCompleted:
                s.levelsCompleted += 1;
                if (s.options.summary) {
                    std::printf("summary: level %d completed at frame %ld\n", event.value + 1,
                                s.bench.frames + 1);
                    std::fflush(stdout);
                }
                break;
            case GameEventType::LevelUnreadable:
                s.platform->quit(1);
                break;
            default:
                s.menu->gameEvent(event);
                break;
        }
    }
    s.scene->prepare(*s.game);
    keepSettings();
}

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

// Presses of every gamepad: Start opens and closes the menu; the rest go to
// the menu while it is shown and to the game otherwise.
void pollGamepad() {
    Shell& s = *shell;
    for (PadButton button : s.gamepad->poll()) {
        glutPostRedisplay();
        routePadPress(*s.menu, *s.game, button);
        routeGameEvents();
        quitIfRequested();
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

void pauseUnattendedGame() {
    Shell& s = *shell;
    if (s.game->running && !s.menu->shown && !s.game->autopilot) s.game->pause();
}

void watchFocus() {
    static int lastCheck = -1000;
    static bool hadFocus = true;
    const int now = shell->platform->elapsedMilliseconds();
    if (now - lastCheck < 250) return;
    lastCheck = now;
    const bool focused = windowHasFocus();
    if (hadFocus && !focused) pauseUnattendedGame();
    hadFocus = focused;
}

void idle() {
    Shell& s = *shell;
    s.pacer.wait();
    pollGamepad();
    watchFocus();
    // The menu changes only when its selection blinks or the player acts
    // (input callbacks ask for a frame themselves): no frame is drawn for nothing.
    if (s.menu->shown && !s.menu->frameDue() && s.pacer.maxFps > 0) {
        // The frozen game's clock goes on as if the frame had been drawn, so
        // the first game frame after the menu does not take up the pause.
        const int now = s.platform->elapsedMilliseconds();
        s.game->advanceClock(now - s.previousFrameTime);
        s.previousFrameTime = now;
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

    beginGameFrame(s.aspect);

    const int dt = s.platform->elapsedMilliseconds() - s.previousFrameTime;
    s.previousFrameTime = s.platform->elapsedMilliseconds();

    glColor3f(1, 1, 1);
    bool gameFrame = false;
    double stepMs = 0;
    Clock::time_point renderStart;
    const MusicChoice music = musicFor(game, s.menu->shown);
    s.sound->music(music.track, music.gain, dt);
    const bool menuFrame = s.menu->shown;
    if (menuFrame) {
        // The frozen game's clock moves on; a queued menu command runs here,
        // with the other events, before anything is drawn.
        game.advanceClock(dt);
        s.menu->menuStep();
        routeGameEvents();
        quitIfRequested();
    }
    if (s.menu->shown) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        drawMenu(*s.menu, s.font, s.platform->windowWidth(), s.platform->windowHeight(), s.splash);
    } else if (menuFrame) {
        // The command closed the menu (a game started): the game is shown,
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
    const bool lastFrame = s.options.frames > 0 && s.bench.frames + 1 >= s.options.frames;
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

// A key bound to the menu or to mute acts anywhere but in the name box and
// while the Controls page waits for a key; the rest go to the menu while it
// is shown and to the game otherwise.
bool shellKey(int code) {
    Shell& s = *shell;
    if (s.menu->shown && (s.menu->nameEntry || s.menu->capturing >= 0)) return false;
    if (code == s.game->keys.key(GameAction::Menu)) {
        // Over the menu the key goes back a page (closing the main menu over a
        // running game); otherwise it opens the menu.
        if (s.menu->shown) {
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

void keyboard(unsigned char key, int, int) {
    Shell& s = *shell;
    glutPostRedisplay();
    if (!shellKey(characterKey(key))) {
        if (s.menu->shown)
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
    if (key == GLUT_KEY_F10) {
        // Over a game in progress F10 asks first (F10 again, or Yes, quits).
        if (!s.game->running || (s.menu->shown && s.menu->onPage(menupages::quitQuestion)))
            quitProgram(0);
        if (!s.menu->shown) s.menu->toggleMenu();
        s.menu->menuCommand(MenuCommand::Quit);
        return;
    }
    if (key == GLUT_KEY_F4) s.platform->toggleFullScreen();
    if (key == GLUT_KEY_F1) s.wireframe = !s.wireframe;
    if (!shellKey(specialKey(key))) {
        if (s.menu->shown)
            s.menu->menuSpecialKeyPressed(key);
        else
            s.game->specialKeyPressed(key);
    }
    routeGameEvents();
    quitIfRequested();
}

void mouse(int button, int state, int x, int y) {
    Shell& s = *shell;
    if (!s.menu->shown) return;
    glutPostRedisplay();
    s.menu->menuMouseButton(button, state, x, y);
    routeGameEvents();
    quitIfRequested();
}

void motion(int x, int y) {
    Shell& s = *shell;
    if (!s.menu->shown) return;
    glutPostRedisplay();
    s.menu->menuMouseMotion(x, y);
    routeGameEvents();
    quitIfRequested();
}

void drawRasterCharacter(int code) {
    glutBitmapCharacter(GLUT_BITMAP_9_BY_15, code);
}

// ---------------------------------------------------------------------------
// Start-up

void initApplication() {
    Shell& s = *shell;
    s.font.screen = s.platform.get();
    s.font.rasterCharacter = drawRasterCharacter;
    setGlyphPicture(loadTexture(s.folders.data(kFontFile), TextureSampling::Linear), s.font, 16);

    s.scene = std::make_unique<GameScene>();
    s.scene->loadSnakeTextures(s.folders.data(kSnakeSkinFile), s.folders.data(kSnakeHeadFile));
    s.splash = loadTexture(s.folders.data(kSplashFile), TextureSampling::Mipmapped);

    s.sound->play(Cue::Startup);

    s.game = std::make_unique<Game>(*s.sound, s.folders);
    s.menu = std::make_unique<Menu>(*s.game, *s.platform, *s.sound);
    s.menu->quitAction = [] { shell->platform->quit(0); };
    // The banner keeps the picture's own proportions.
    s.menu->bannerAspect = 0;
    if (s.splash != 0) {
        GLint pictureWidth = 0, pictureHeight = 0;
        glBindTexture(GL_TEXTURE_2D, s.splash);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &pictureWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &pictureHeight);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (pictureWidth > 0 && pictureHeight > 0)
            s.menu->bannerAspect = float(pictureWidth) / float(pictureHeight);
    }
    s.scene->drawHud = [](const Game& game) { drawHud(game, shell->font); };
    s.game->autopilot = s.options.autopilot;
    applySettings(liveSettings(), s.fileSettings);
    s.menu->settingsPath = s.settingsPath;
    if (!s.options.name.empty()) s.game->playerName = s.options.name.substr(0, kPlayerNameLength);
    s.lastSeen = currentSettings();

    // A game asked for on the command line starts at once, without the menu.
    if (!s.options.level.empty() || s.options.campaign) {
        const auto loadStart = BenchTimes::Clock::now();
        bool started = false;
        if (s.options.campaign) {
            if (!s.game->hasCampaign())
                std::printf("No campaign levels in '%s'!\n", s.folders.campaignList().c_str());
            else
                started = s.game->startGame(true);
        } else if (s.game->loadLevelFile(s.options.level.c_str())) {
            started = s.game->startGame(false);
        }
        routeGameEvents();
        s.bench.loadMs = BenchTimes::since(loadStart);
        quitIfRequested();
        if (!started) quitProgram(1);
        s.platform->showCursor(false);
        return;
    }
    s.menu->toggleMenu();
}

}  // namespace

int main(int argc, char** argv) {
    shell = new Shell;
    Shell& s = *shell;
    const int optionsResult = parseOptions(argc, argv, s.options);
    if (optionsResult >= 0) return optionsResult;

    s.folders = GameFolders::forThisProgram();
    s.sound = std::make_unique<SdlSoundCues>(s.folders);
    s.gamepad = std::make_unique<Gamepad>();
    s.platform = std::make_unique<GlutPlatform>(s.options.fixedDtMs);
    s.settingsPath = settingsPath(UserFolders::current().configHome);
    const SettingsRead read = readSettings(s.settingsPath, s.fileSettings);
    const std::string report = read.report(s.settingsPath);
    if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
    DisplayChoice startDisplay = s.fileSettings.display;
    if (s.options.windowed) startDisplay.fullScreen = false;
    s.platform->setDisplayChoice(startDisplay);

    glutInit(&argc, argv);
    glutInitWindowSize(startDisplay.width, startDisplay.height);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Coilquest");
    if (s.platform->fullScreen()) glutFullScreen();
    const bool uncappedRun = s.options.bench || s.options.fixedDtMs > 0;
    s.pacer.maxFps = s.options.maxFps >= 0 ? s.options.maxFps : uncappedRun ? 0 : 60;
    setSwapInterval(s.pacer.maxFps > 0 ? 1 : 0);

    glutReshapeFunc(reshape);
    glutIdleFunc(idle);
    glutVisibilityFunc(visibility);
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutPassiveMotionFunc(motion);

    initApplication();
    glutMainLoop();
    return 0;
}
