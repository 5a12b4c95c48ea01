#include "Settings.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "AtomicFile.h"
#include "Game.h"
#include "Platform.h"
#include "SkillTable.h"
#include "SoundCues.h"

namespace {

constexpr int kMinWindow = 320;
constexpr int kMaxWindow = 16384;

struct Parse {
    Settings* settings;
    std::vector<std::string>* problems;
};

bool wholeNumber(const char* text, int low, int high, int& out) {
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (*end || errno || v < low || v > high) return false;
    out = int(v);
    return true;
}

bool yesNo(const char* text, bool& out) {
    if (!std::strcmp(text, "yes") || !std::strcmp(text, "true") || !std::strcmp(text, "1"))
        out = true;
    else if (!std::strcmp(text, "no") || !std::strcmp(text, "false") || !std::strcmp(text, "0"))
        out = false;
    else
        return false;
    return true;
}

// A skill in the file: its row's name in the skill table, in lower case.
std::string skillName(int skill) {
    std::string name = SkillTable::row(skill).name;
    for (char& c : name) c = char(std::tolower((unsigned char)c));
    return name;
}

// A player name may hold any byte the name box takes; in the file every
// byte the INI layout would change (blanks at the ends, comment signs,
// control and non-ASCII bytes) is written as %XX.
std::string escapeName(const std::string& name) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || (c > ' ' && c < 127 && !std::strchr("%;#=[]\"\'", c))) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool unescapeName(const std::string& text, std::string& name) {
    name.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit((unsigned char)text[i + 1]) ||
            !std::isxdigit((unsigned char)text[i + 2]))
            return false;
        const int code = std::stoi(text.substr(i + 1, 2), nullptr, 16);
        if (code == 0) return false;  // a name ends at its first zero
        name += char(code);
        i += 2;
    }
    return true;
}

const char* yesNoText(bool on) {
    return on ? "yes" : "no";
}

// Rows of each sort of value: `field` is where the value stands in the
// settings, `live` where it lives in the running program.
template <class Field, class Live>
SettingRow numberRow(const char* section, const char* key, const char* example, int low, int high,
                     Field field, Live live) {
    return {section,
            key,
            example,
            [=](const char* text, Settings& s) { return wholeNumber(text, low, high, field(s)); },
            [=](const Settings& s) { return std::to_string(field(const_cast<Settings&>(s))); },
            [=](const LiveSettings& l, Settings& s) { field(s) = live(l); },
            nullptr};  // given by the caller where it is given
}

template <class Field, class Live>
SettingRow yesNoRow(const char* section, const char* key, const char* example, Field field,
                    Live live) {
    return {
        section,
        key,
        example,
        [=](const char* text, Settings& s) { return yesNo(text, field(s)); },
        [=](const Settings& s) { return std::string(yesNoText(field(const_cast<Settings&>(s)))); },
        [=](const LiveSettings& l, Settings& s) { field(s) = live(l); },
        nullptr};  // given by the caller where it is given
}

// The sound's levels are set whole: one of them given sets it among the
// others as they are.
template <class Field>
std::function<void(const LiveSettings&, const Settings&)> giveSound(Field field) {
    return [=](const LiveSettings& l, const Settings& s) {
        SoundLevels levels = l.sound.levels();
        field(levels) = field(const_cast<SoundLevels&>(s.sound));
        l.sound.setLevels(levels);
    };
}

std::vector<SettingRow> makeRows() {
    std::vector<SettingRow> rows = {
        {"player", "name", "ZOE",
         [](const char* text, Settings& s) {
             std::string name;
             if (!unescapeName(text, name) || name.size() > size_t(kPlayerNameLength)) return false;
             s.playerName = name;
             return true;
         },
         [](const Settings& s) { return escapeName(s.playerName); },
         [](const LiveSettings& l, Settings& s) { s.playerName = l.game.playerName; },
         [](const LiveSettings& l, const Settings& s) { l.game.playerName = s.playerName; }},
        {"player", "skill", "hard",
         [](const char* text, Settings& s) {
             for (int i = 0; i < SkillTable::kCount; ++i)
                 if (skillName(i) == text) return s.skill = i, true;
             return false;
         },
         [](const Settings& s) { return skillName(s.skill); },
         [](const LiveSettings& l, Settings& s) { s.skill = l.game.skill; },
         [](const LiveSettings& l, const Settings& s) { l.game.skill = s.skill; }},
        {"player", "input", "relative",
         [](const char* text, Settings& s) {
             if (!std::strcmp(text, "classic")) return s.relativeInput = false, true;
             if (!std::strcmp(text, "relative")) return s.relativeInput = true, true;
             return false;
         },
         [](const Settings& s) { return std::string(s.relativeInput ? "relative" : "classic"); },
         [](const LiveSettings& l, Settings& s) { s.relativeInput = l.game.relativeInput; },
         [](const LiveSettings& l, const Settings& s) { l.game.relativeInput = s.relativeInput; }},
        yesNoRow(
            "player", "follow_camera", "yes", [](Settings& s) -> bool& { return s.followCamera; },
            [](const LiveSettings& l) { return l.game.followCamera; }),
    };
    rows.back().give = [](const LiveSettings& l, const Settings& s) {
        l.game.followCamera = s.followCamera;
    };
    // A key for each action, by the action's name in the file.
    for (int i = 0; i < kGameActionCount; ++i) {
        const GameAction action = GameAction(i);
        rows.push_back({"keys", actionSettingName(action), "",
                        [action](const char* text, Settings& s) {
                            const int k = keyFromName(text);
                            if (k == kNoKey || !reservedKeyReason(k).empty()) return false;
                            s.keys.set(action, k);
                            return true;
                        },
                        [action](const Settings& s) { return keyName(s.keys.key(action)); },
                        [action](const LiveSettings& l, Settings& s) {
                            s.keys.set(action, l.game.keys.key(action));
                        },
                        [action](const LiveSettings& l, const Settings& s) {
                            l.game.keys.set(action, s.keys.key(action));
                        }});
    }
    auto effects = [](SoundLevels& v) -> int& { return v.effects; };
    auto music = [](SoundLevels& v) -> int& { return v.music; };
    auto muted = [](SoundLevels& v) -> bool& { return v.muted; };
    rows.push_back(numberRow(
        "sound", "effects_volume", "30", 0, 100,
        [=](Settings& s) -> int& { return effects(s.sound); },
        [](const LiveSettings& l) { return l.sound.levels().effects; }));
    rows.back().give = giveSound(effects);
    rows.push_back(numberRow(
        "sound", "music_volume", "90", 0, 100, [=](Settings& s) -> int& { return music(s.sound); },
        [](const LiveSettings& l) { return l.sound.levels().music; }));
    rows.back().give = giveSound(music);
    rows.push_back(yesNoRow(
        "sound", "muted", "yes", [=](Settings& s) -> bool& { return muted(s.sound); },
        [](const LiveSettings& l) { return l.sound.levels().muted; }));
    rows.back().give = giveSound(muted);
    // The window is made from these at start-up; the Display page changes it.
    rows.push_back(yesNoRow(
        "display", "fullscreen", "no", [](Settings& s) -> bool& { return s.display.fullScreen; },
        [](const LiveSettings& l) { return l.platform.display().fullScreen; }));
    rows.push_back(numberRow(
        "display", "window_width", "1024", kMinWindow, kMaxWindow,
        [](Settings& s) -> int& { return s.display.width; },
        [](const LiveSettings& l) { return l.platform.display().width; }));
    rows.push_back(numberRow(
        "display", "window_height", "768", kMinWindow / 2, kMaxWindow,
        [](Settings& s) -> int& { return s.display.height; },
        [](const LiveSettings& l) { return l.platform.display().height; }));
    return rows;
}

// One key = value of the file; false for a line that is not taken.
bool take(Settings& s, const std::string& section, const std::string& key, const char* value) {
    for (const SettingRow& row : settingRows())
        if (row.section == section && row.key == key) return row.read(value, s);
    return false;
}

int onValue(void* user, const char* section, const char* name, const char* value) {
    auto* parse = static_cast<Parse*>(user);
    if (!take(*parse->settings, section, name, value))
        parse->problems->push_back(std::string(section) + "." + name + "=" + value);
    return 1;  // go on: one bad line spoils only itself
}

}  // namespace

std::string SettingsRead::report(const std::string& path) const {
    switch (outcome) {
        case Missing:
            return "coilquest_player: no settings file " + path + " yet: the defaults are used";
        case Empty:
            return "coilquest_player: the settings file " + path +
                   " is empty: the defaults are used";
        case Damaged:
            return "coilquest_player: the settings file " + path + " is damaged (" +
                   (problems.empty() ? std::string("unreadable") : problems.front()) +
                   "): the defaults are used";
        case Read:
            break;
    }
    if (problems.empty()) return "";
    std::string line = "coilquest_player: " + path + ": defaults kept for";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? ", " : " ") + problems[i];
    return line;
}

SettingsRead parseSettings(const std::string& text, Settings& settings) {
    SettingsRead result;
    settings = Settings();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result.outcome = SettingsRead::Empty;
        return result;
    }
    // A zero byte or a line inih cannot read means the file is not ours as
    // written: nothing of it is trusted.
    Settings trial;
    std::vector<std::string> problems;
    Parse parse{&trial, &problems};
    const int error =
        text.find('\0') != std::string::npos ? -1 : ini_parse_string(text.c_str(), onValue, &parse);
    if (error != 0) {
        result.outcome = SettingsRead::Damaged;
        result.problems.push_back(error > 0 ? "line " + std::to_string(error) : "not text");
        return result;
    }
    if (!trial.keys.consistent()) {
        problems.push_back("keys (one key for two actions)");
        trial.keys = KeyBindings();
    }
    settings = trial;
    result.problems = problems;
    return result;
}

SettingsRead readSettings(const std::string& path, Settings& settings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        settings = Settings();
        SettingsRead result;
        result.outcome = SettingsRead::Missing;
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str(), settings);
}

std::string settingsText(const Settings& s) {
    std::ostringstream out;
    out << "# Coilquest's settings, written by the game whenever one changes.\n";
    std::string section;
    for (const SettingRow& row : settingRows()) {
        if (row.section != section) {
            out << (section.empty() ? "" : "\n") << "[" << row.section << "]\n";
            section = row.section;
        }
        out << row.key << " = " << row.write(s) << "\n";
    }
    return out.str();
}

const std::vector<SettingRow>& settingRows() {
    static const std::vector<SettingRow> rows = makeRows();
    return rows;
}

Settings captureSettings(const LiveSettings& live) {
    Settings s;
    for (const SettingRow& row : settingRows()) row.take(live, s);
    return s;
}

void applySettings(const LiveSettings& live, const Settings& settings) {
    for (const SettingRow& row : settingRows())
        if (row.give) row.give(live, settings);
}

bool Settings::operator==(const Settings& o) const {
    for (const SettingRow& row : settingRows())
        if (row.write(*this) != row.write(o)) return false;
    return true;
}

bool writeSettings(const std::string& path, const Settings& settings, std::string& error) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), error))
        return false;
    return writeFileAtomically(path, settingsText(settings), error);
}

std::string settingsPath(const std::string& configHome) {
    return configHome + "/coilquest/coilquest.ini";
}

std::vector<std::pair<int, int>> windowSizes(int desktopWidth, int desktopHeight) {
    std::vector<std::pair<int, int>> sizes = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                                              {1280, 1024}, {1600, 900}, {1920, 1080}};
    // Sizes larger than the desktop do not fit on it.
    if (desktopWidth > 0 && desktopHeight > 0) {
        sizes.erase(std::remove_if(sizes.begin(), sizes.end(),
                                   [&](const std::pair<int, int>& s) {
                                       return s.first > desktopWidth || s.second > desktopHeight;
                                   }),
                    sizes.end());
        if (std::find(sizes.begin(), sizes.end(), std::make_pair(desktopWidth, desktopHeight)) ==
            sizes.end())
            sizes.emplace_back(desktopWidth, desktopHeight);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}
