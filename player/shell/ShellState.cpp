// What runs beside the frames: the game's events, the settings kept, the
// screenshots and the end of the program.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "GameFolders.h"
#include "Hud.h"
#include "ScreenshotFiles.h"
#include "Shell.h"

Shell* shell = nullptr;

namespace {
constexpr auto kNoticeTime = std::chrono::seconds(4);  // the screenshot's notice, on the wall clock
}  // namespace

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

void saveScreenshotForPlayer() {
    Shell& s = *shell;
    const UserFolders user = UserFolders::current();
    const char* home = std::getenv("HOME");
    const std::string folder = picturesFolder(user.configHome, home ? home : "");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = freeScreenshotName(folder, std::time(nullptr));
    if (saveScreenshot(path, GL_BACK)) {
        s.notice = "Screenshot saved: " + std::filesystem::path(path).filename().string();
        std::fprintf(stderr, "coilquest_player: screenshot saved as %s\n", path.c_str());
    } else {
        s.notice = "Could not save a screenshot in " + folder;
    }
    s.noticeUntil = std::chrono::steady_clock::now() + kNoticeTime;
}

void drawNotice() {
    Shell& s = *shell;
    if (s.notice.empty() || std::chrono::steady_clock::now() >= s.noticeUntil) return;
    HudText line;
    line.text = s.notice;
    line.raster = true;
    line.x = 12;
    line.y = 36;  // above the score and lives line
    drawHudLines({line}, s.font, s.platform->windowWidth(), s.platform->windowHeight());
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

void loadSettings() {
    Shell& s = *shell;
    const SettingsRead& read = s.settings.load(settingsPath(UserFolders::current().configHome));
    const std::string report = read.report(s.settings.path());
    if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
}

// Writes the file when a change of a setting marked it: the menu's items,
// the mute key, F4 and the game's camera key mark it where they change it
// (settingsToKeep: what was given on the command line stays the file's
// until the player changes it).
namespace {
void keepSettings() {
    Shell& s = *shell;
    if (!s.settings.marked()) return;
    const Settings now = currentSettings();
    const Settings kept = settingsToKeep(now, s.lastSeen, s.settings.settings(), s.options);
    s.lastSeen = now;
    const std::string saidBefore = s.settings.writeError();
    if (!s.settings.save(kept) && s.settings.writeError() != saidBefore)
        std::fprintf(stderr, "coilquest_player: could not write the settings file %s: %s\n",
                     s.settings.path().c_str(), s.settings.writeError().c_str());
    s.menu->setSettingsFile(s.settings.path(), s.settings.problem());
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
            case GameEventType::SettingChanged:
                s.settings.markChanged();
                break;
            default:
                s.menu->gameEvent(event);
                break;
        }
    }
    s.scene->prepare(*s.game);
    keepSettings();
}
