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

namespace {

constexpr int kMaxName = 9;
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

const char* const kSkills[] = {"easy", "medium", "hard", "nightmare"};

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

// One key = value of the file; false for a line that is not taken.
bool take(Settings& s, const std::string& section, const std::string& key, const char* value) {
    if (section == "player") {
        if (key == "name") {
            std::string name;
            if (!unescapeName(value, name) || name.size() > size_t(kMaxName)) return false;
            s.playerName = name;
            return true;
        }
        if (key == "skill") {
            for (int i = 0; i < 4; ++i)
                if (!std::strcmp(value, kSkills[i])) return s.skill = i, true;
            return false;
        }
        if (key == "input") {
            if (!std::strcmp(value, "classic")) return s.relativeInput = false, true;
            if (!std::strcmp(value, "relative")) return s.relativeInput = true, true;
            return false;
        }
        if (key == "follow_camera") return yesNo(value, s.followCamera);
    } else if (section == "keys") {
        for (int i = 0; i < kGameActionCount; ++i) {
            if (key != actionSettingName(GameAction(i))) continue;
            const int k = keyFromName(value);
            if (k == kNoKey || !reservedKeyReason(k).empty()) return false;
            s.keys.set(GameAction(i), k);
            return true;
        }
    } else if (section == "sound") {
        if (key == "effects_volume") return wholeNumber(value, 0, 100, s.sound.effects);
        if (key == "music_volume") return wholeNumber(value, 0, 100, s.sound.music);
        if (key == "muted") return yesNo(value, s.sound.muted);
    } else if (section == "display") {
        if (key == "fullscreen") return yesNo(value, s.display.fullScreen);
        if (key == "window_width")
            return wholeNumber(value, kMinWindow, kMaxWindow, s.display.width);
        if (key == "window_height")
            return wholeNumber(value, kMinWindow / 2, kMaxWindow, s.display.height);
    }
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
    out << "# Coilquest's settings, written by the game whenever one changes.\n"
        << "[player]\n"
        << "name = " << escapeName(s.playerName) << "\n"
        << "skill = " << kSkills[std::clamp(s.skill, 0, 3)] << "\n"
        << "input = " << (s.relativeInput ? "relative" : "classic") << "\n"
        << "follow_camera = " << (s.followCamera ? "yes" : "no") << "\n"
        << "\n[keys]\n";
    for (int i = 0; i < kGameActionCount; ++i)
        out << actionSettingName(GameAction(i)) << " = " << keyName(s.keys.key(GameAction(i)))
            << "\n";
    out << "\n[sound]\n"
        << "effects_volume = " << s.sound.effects << "\n"
        << "music_volume = " << s.sound.music << "\n"
        << "muted = " << (s.sound.muted ? "yes" : "no") << "\n"
        << "\n[display]\n"
        << "fullscreen = " << (s.display.fullScreen ? "yes" : "no") << "\n"
        << "window_width = " << s.display.width << "\n"
        << "window_height = " << s.display.height << "\n";
    return out.str();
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
