// What runs beside the frames: the game's events, the settings kept, the
// screenshots and the end of the program.
#include "Shell.h"

Shell* shell = nullptr;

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
// Images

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
namespace {
void keepSettings() {
    Shell& s = *shell;
    const Settings now = currentSettings();
    if (now == s.lastSeen) return;
    Settings kept = now;
    if (!s.options.name.empty() && now.playerName == s.lastSeen.playerName)
        kept.playerName = s.fileSettings.playerName;
    if (s.options.windowed && now.display == s.lastSeen.display)
        kept.display = s.fileSettings.display;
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
}  // namespace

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
