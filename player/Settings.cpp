/*
 * Holds the table of settings that the rest works from: one row per setting, with functions to
 * read it from text, write it as text, take it from the running program and give it back.
 * Capturing, applying and comparing settings are loops over that table, as are reading and writing
 * the file, so a setting without a row is neither kept nor compared. The helpers at the top turn
 * text into values and back, leaving the setting as it was when the text is refused. Two further
 * functions choose window sizes that fit the screen.
 */
#include "Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Game.h"
#include "Platform.h"
#include "SkillTable.h"
#include "SoundCues.h"

namespace {

// Takes the text when it is a number to its very end and within low..high: for 0..100, "30" is
// taken, while "30%" and "101" are refused and leave `out` alone.
bool wholeNumber(const char* text, int low, int high, int& out) {
    // strtol would read empty text as 0 and stop at its end, which the test below would accept.
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // The range is tested on the long, before it is narrowed to int.
    if (*end || errno || v < low || v > high) return false;
    out = int(v);
    return true;
}

// Case counts: "Yes" is refused and `out` keeps its value.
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
        // '%' is escaped as well, so unescapeName can tell a written escape from a typed sign: "A
        // B%" becomes "A%20B%25".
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

// Undoes escapeName, and also takes plain bytes that it would have escaped. On failure `name`
// holds the part read so far, so callers pass a scratch string.
bool unescapeName(const std::string& text, std::string& name) {
    name.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        // Two hex digits must follow the sign: in "A%4" the sign is at 1 and the size is 3, so 1 +
        // 2 >= 3 refuses it.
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
    // `field` returns a reference, so one accessor serves for reading and for setting. That is why
    // the writer needs const_cast, though it changes nothing. The lambdas capture by value because
    // the rows outlive this call.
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
    // Starts from the live levels so that the other two survive. Going from 80/60 to 30/90, the
    // effects row sets 30/60 and the music row then sets 30/90.
    return [=](const LiveSettings& l, const Settings& s) {
        SoundLevels levels = l.sound.levels();
        field(levels) = field(const_cast<SoundLevels&>(s.sound));
        l.sound.setLevels(levels);
    };
}

// The order here is the order of the file. Rows of one section must stay together, because
// settingsText starts a new header whenever the section changes from one row to the next.
std::vector<SettingRow> makeRows() {
    std::vector<SettingRow> rows = {
        {"player", "name", "ZOE",
         [](const char* text, Settings& s) {
             // Decoded into a local first, so a refused name leaves the setting untouched. The
             // length is counted after decoding: "%20" is one character of the nine.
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
             // Names are compared in lower case as written, so "Hard" is refused. The comma sets
             // the skill and then returns true.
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
    // yesNoRow leaves `give` empty, and applySettings would pass the row over without this.
    rows.back().give = [](const LiveSettings& l, const Settings& s) {
        l.game.followCamera = s.followCamera;
    };
    // A key for each action, by the action's name in the file.
    for (int i = 0; i < kGameActionCount; ++i) {
        const GameAction action = GameAction(i);
        rows.push_back({"keys", actionSettingName(action), "",
                        [action](const char* text, Settings& s) {
                            // Refuses unknown names and reserved keys. A clash with another action
                            // is not looked for here, since it depends on the other lines;
                            // takeKeys settles that.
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
    // These accessors are shared by the rows, which reach through Settings, and by giveSound,
    // which works on a bare SoundLevels.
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
        "display", "window_width", "1024", kWindowWidthRange.low, kWindowWidthRange.high,
        [](Settings& s) -> int& { return s.display.width; },
        [](const LiveSettings& l) { return l.platform.display().width; }));
    rows.push_back(numberRow(
        "display", "window_height", "768", kWindowHeightRange.low, kWindowHeightRange.high,
        [](Settings& s) -> int& { return s.display.height; },
        [](const LiveSettings& l) { return l.platform.display().height; }));
    // Taken by the frame pacer at start-up; the Display page changes it.
    rows.push_back(numberRow(
        "display", "max_fps", "120", 0, 1000, [](Settings& s) -> int& { return s.frameCap; },
        [](const LiveSettings& l) { return int(l.platform.frameCap()); }));
    return rows;
}

}  // namespace

const std::vector<SettingRow>& settingRows() {
    // Built at the first call and unchanged afterwards, so pointers to rows, such as those findRow
    // hands out, stay good for the run.
    static const std::vector<SettingRow> rows = makeRows();
    return rows;
}

Settings captureSettings(const LiveSettings& live) {
    Settings s;
    for (const SettingRow& row : settingRows()) row.take(live, s);
    return s;
}

void applySettings(const LiveSettings& live, const Settings& settings) {
    // The display rows have no `give`, so the window and the frame cap are left as they are.
    for (const SettingRow& row : settingRows())
        if (row.give) row.give(live, settings);
}

// Compares the text each row would write, so settings are equal when they would give the same rows
// in the file. A new row is covered without a change here.
bool Settings::operator==(const Settings& o) const {
    for (const SettingRow& row : settingRows())
        if (row.write(*this) != row.write(o)) return false;
    return true;
}

// Each side is cut by itself, so the shape may change: 1920 x 1080 on a 1280 x 1024 screen becomes
// 1280 x 1024. A side of 0 or less sets no limit.
DisplayChoice fitToScreen(DisplayChoice display, int screenWidth, int screenHeight) {
    if (screenWidth > 0) display.width = std::min(display.width, screenWidth);
    if (screenHeight > 0) display.height = std::min(display.height, screenHeight);
    return display;
}

// With a desktop of 1366 x 768 the list is 640x480, 800x600, 1024x768, 1280x720 and 1366x768. With
// an unknown desktop (0 x 0) the fixed sizes are returned whole.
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
        // Added just when absent, so a desktop of 1920 x 1080 is not listed twice.
        if (std::find(sizes.begin(), sizes.end(), std::make_pair(desktopWidth, desktopHeight)) ==
            sizes.end())
            sizes.emplace_back(desktopWidth, desktopHeight);
    }
    // Pairs sort by width, then height, which puts 1280x720 before 1280x1024.
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}
