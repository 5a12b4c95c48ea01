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
    enum Outcome { Read, Missing, Empty, Damaged } outcome = Read;
    std::vector<std::string> problems;  // keys and values not taken, for the one line
    // The one line for standard error, or empty when all was well.
    std::string report(const std::string& path) const;
};

// Reads `text` (the INI layout settingsText writes) over the defaults:
// a syntax error anywhere gives all defaults (Damaged); an unknown key or a
// bad value keeps that setting's default and is named in `problems`.
SettingsRead parseSettings(const std::string& text, Settings& settings);
// Reads the file at `path` (Missing or Empty give the defaults).
SettingsRead readSettings(const std::string& path, Settings& settings);
// The file's text.
std::string settingsText(const Settings& settings);
// Writes the file whole or not at all, making its folder when missing.
bool writeSettings(const std::string& path, const Settings& settings, std::string& error);
// $XDG_CONFIG_HOME/coilquest/coilquest.ini for the given configuration folder.
std::string settingsPath(const std::string& configHome);

// Window sizes the Display page offers, the desktop's own size among them
// (in order of width, each once).
std::vector<std::pair<int, int>> windowSizes(int desktopWidth, int desktopHeight);
