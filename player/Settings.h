#pragma once

#include <functional>
#include <string>
#include <vector>

#include "KeyBindings.h"

// How loud the game plays, in percent of full scale; muted silences both.
struct SoundLevels {
    int effects = 80;
    int music = 60;
    bool muted = false;
    bool operator==(const SoundLevels& o) const {
        return effects == o.effects && music == o.music && muted == o.muted;
    }
    bool operator!=(const SoundLevels& o) const { return !(*this == o); }
};

// Full screen, or a window of width x height pixels.
struct DisplayChoice {
    bool fullScreen = true;
    int width = 800;
    int height = 600;
    bool operator==(const DisplayChoice& o) const {
        return fullScreen == o.fullScreen && width == o.width && height == o.height;
    }
    bool operator!=(const DisplayChoice& o) const { return !(*this == o); }
};

// The longest player name the name box takes and the file keeps.
constexpr int kPlayerNameLength = 9;

// The window sizes the file may give, in pixels.
struct SettingRange {
    int low, high;
};
constexpr SettingRange kWindowWidthRange = {320, 16384};
constexpr SettingRange kWindowHeightRange = {160, 16384};

// What the player chooses and the game keeps from one run to the next (the
// defaults as given here). How each is kept in the file: settingRows().
struct Settings {
    std::string playerName;  // at most kPlayerNameLength characters
    int skill = 0;           // row of SkillTable: 0 Easy .. 3 Nightmare
    bool relativeInput = false;
    bool followCamera = false;
    KeyBindings keys;
    SoundLevels sound;
    DisplayChoice display;
    int frameCap = 60;  // frames a second at most; 0: as many as the machine can

    // Equal in every row of the file.
    bool operator==(const Settings& o) const;
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

class Game;
class Platform;
class SoundCues;

// Where the settings live while the program runs: the game (name, skill,
// input, camera, keys), the sound (its levels) and the window (display).
struct LiveSettings {
    Game& game;
    SoundCues& sound;
    Platform& platform;
};

// One line of the settings file, in the file's order: its section and key,
// how its text is taken into the settings (false: not taken, the value
// stays), how it is written from them, and how it is copied from and to
// where it lives. A new setting is a field of Settings, its row
// (Settings.cpp), its place in the running program and its menu item.
struct SettingRow {
    std::string section;
    std::string key;
    // A value the row takes other than the default (empty: none fixed, as
    // for the keys, which the key bindings' own rules decide).
    std::string example;
    std::function<bool(const char* text, Settings& settings)> read;
    std::function<std::string(const Settings& settings)> write;
    std::function<void(const LiveSettings& live, Settings& settings)> take;
    // None: set otherwise (the window is made from the display's rows).
    std::function<void(const LiveSettings& live, const Settings& settings)> give;
};
const std::vector<SettingRow>& settingRows();

// The settings as the program has them now.
Settings captureSettings(const LiveSettings& live);
// Gives the program the settings (all but the window's).
void applySettings(const LiveSettings& live, const Settings& settings);

// How a settings file was read. Whatever happened, the settings read are
// usable: defaults stand wherever the file gave nothing good.
struct SettingsRead {
    // Unreadable: the file is there but could not be read (no permission, a
    // folder in its place); it is never written over then.
    enum Outcome { Read, Missing, Empty, Unreadable } outcome = Read;
    std::string reason;                 // why an Unreadable file could not be read
    std::vector<std::string> problems;  // "line N: what was not taken", in file order
    // The one line for standard error, or empty when all was well.
    std::string report(const std::string& path) const;
};

// A line of the file the game did not take, kept to be written back in its
// section: an unknown key as it was (a later version's setting), a line
// that could not be read as a comment, so that nothing typed is lost.
struct KeptLine {
    std::string section;  // empty: before the first section
    std::string text;
};

// Reads `text` (the INI layout settingsText writes) over the defaults, line
// by line: a line that cannot be read (no '=', a byte that is not text), an
// unknown key, a bad value, or a key binding that clashes with another costs
// only itself, named in `problems` and kept in `kept`. An unclosed section
// header ("[sound") opens that section.
SettingsRead parseSettings(const std::string& text, Settings& settings,
                           std::vector<KeptLine>& kept);
SettingsRead parseSettings(const std::string& text, Settings& settings);
// Reads the file at `path` (Missing, Empty or Unreadable give the defaults).
SettingsRead readSettings(const std::string& path, Settings& settings, std::vector<KeptLine>& kept);
SettingsRead readSettings(const std::string& path, Settings& settings);
// The file's text: every row, and the kept lines in their sections.
std::string settingsText(const Settings& settings, const std::vector<KeptLine>& kept = {});
// Writes the file whole or not at all, making its folder when missing.
bool writeSettings(const std::string& path, const Settings& settings, std::string& error,
                   const std::vector<KeptLine>& kept = {});
// $XDG_CONFIG_HOME/coilquest/coilquest.ini for the given configuration folder.
std::string settingsPath(const std::string& configHome);

// The settings file of a run: read once at start, written whenever a change
// was marked, never over a file that could not be read, with the lines the
// game did not take. It says in one short line what went wrong, for the
// Options page.
class SettingsStore {
public:
    // Reads the file at `path` (the defaults where it gives nothing good).
    const SettingsRead& load(const std::string& path);
    // Takes the outcome of a read made elsewhere (tests of reads the
    // machine cannot stage, such as an unreadable file as root).
    void loaded(const std::string& path, const SettingsRead& read, const Settings& settings,
                std::vector<KeptLine> kept = {});

    const std::string& path() const { return path_; }
    const SettingsRead& lastRead() const { return read_; }
    // What the file holds (as read, then as last written).
    const Settings& settings() const { return settings_; }

    // A setting changed: the next save() writes the file.
    void markChanged() { marked_ = true; }
    bool marked() const { return marked_; }
    // When marked and `now` differs from the file: writes it, unless the
    // file could not be read. False when a write was due and not done
    // (writeError() says why); the mark is cleared either way.
    bool save(const Settings& now);
    const std::string& writeError() const { return writeError_; }

    // What is wrong with the settings file, in one short line naming it
    // (empty when it was read and written well).
    std::string problem() const;

private:
    std::string path_;
    SettingsRead read_;
    Settings settings_;
    std::vector<KeptLine> kept_;
    bool marked_ = false;
    std::string writeError_;
};

// The window's size from the file, made to fit a screen of the given size
// (0 x 0: not known, kept as it is).
DisplayChoice fitToScreen(DisplayChoice display, int screenWidth, int screenHeight);

// Window sizes the Display page offers, the desktop's own size among them
// (in order of width, each once).
std::vector<std::pair<int, int>> windowSizes(int desktopWidth, int desktopHeight);
