#pragma once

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

// What the player chooses and the game keeps from one run to the next.
struct Settings {
    std::string playerName;  // at most 9 characters
    int skill = 0;           // 0 Easy .. 3 Nightmare
    bool relativeInput = false;
    bool followCamera = false;
    KeyBindings keys;
    SoundLevels sound;
    DisplayChoice display;

    bool operator==(const Settings& o) const {
        return playerName == o.playerName && skill == o.skill && relativeInput == o.relativeInput &&
               followCamera == o.followCamera && keys == o.keys && sound == o.sound &&
               display == o.display;
    }
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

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
