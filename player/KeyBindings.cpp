/*
 * Maps key codes to game actions, lets the player rebind them, and converts keys to and from
 * readable names. A fixed table gives each action its labels, default key and input mode, and a
 * KeyBindings object holds the current key of each action. bind() tries a change on a copy, so a
 * refusal leaves the bindings as they were. set() checks nothing, so consistent() has to be asked
 * after it.
 */
#include "KeyBindings.h"

#include <cctype>
#include <cstdio>

namespace {

// GLUT's special-key codes.
constexpr int kF1 = 1, kF2 = 2, kF4 = 4, kF10 = 10, kF12 = 12;
constexpr int kArrowLeft = 100, kArrowUp = 101, kArrowRight = 102, kArrowDown = 103;
constexpr int kPageUp = 104, kPageDown = 105, kHome = 106, kEnd = 107, kInsert = 108;

struct ActionInfo {
    const char* label;
    const char* setting;
    int group;  // 0 both modes, 1 Relative only, 2 Classic only
    int key;    // default
};

// The rows must stand in the order of GameAction, because info() and keys_ use the action's number
// as the index. The left arrow is the default of both Relative left and Classic left, which is
// allowed because groups 1 and 2 do not meet.
const ActionInfo kActions[kGameActionCount] = {
    {"Relative left", "turn_left", 1, kSpecialKey + kArrowLeft},
    {"Relative right", "turn_right", 1, kSpecialKey + kArrowRight},
    {"Classic up", "up", 2, kSpecialKey + kArrowUp},
    {"Classic down", "down", 2, kSpecialKey + kArrowDown},
    {"Classic left", "left", 2, kSpecialKey + kArrowLeft},
    {"Classic right", "right", 2, kSpecialKey + kArrowRight},
    {"Start / pause", "pause", 0, ' '},
    {"Menu", "menu", 0, 27},
    {"Follow camera", "camera", 0, kSpecialKey + kF2},
    {"Tilt up", "tilt_up", 0, 'w'},
    {"Tilt down", "tilt_down", 0, 's'},
    {"Camera left", "camera_left", 0, 'a'},
    {"Camera right", "camera_right", 0, 'd'},
    {"Mute", "mute", 0, 'm'},
};

struct NamedKey {
    int key;
    const char* name;
};

const NamedKey kNamedKeys[] = {
    {' ', "Space"},
    {27, "Escape"},
    {8, "Backspace"},
    {9, "Tab"},
    {13, "Enter"},
    {127, "Delete"},
    {kSpecialKey + kArrowLeft, "Left"},
    {kSpecialKey + kArrowUp, "Up"},
    {kSpecialKey + kArrowRight, "Right"},
    {kSpecialKey + kArrowDown, "Down"},
    {kSpecialKey + kPageUp, "PageUp"},
    {kSpecialKey + kPageDown, "PageDown"},
    {kSpecialKey + kHome, "Home"},
    {kSpecialKey + kEnd, "End"},
    {kSpecialKey + kInsert, "Insert"},
};

const ActionInfo& info(GameAction action) {
    return kActions[size_t(action)];
}

}  // namespace

// Folding to lower case makes 'W' and 'w' one key, so Shift or Caps Lock does not change what a
// letter does.
int characterKey(unsigned char key) {
    return std::tolower(key);
}
int specialKey(int glutKey) {
    return kSpecialKey + glutKey;
}

std::string keyName(int key) {
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key) return named.name;
    if (key >= kSpecialKey + kF1 && key <= kSpecialKey + kF12)
        return "F" + std::to_string(key - kSpecialKey);
    // Letters are stored in lower case but shown as capitals: 'w' gives W, and keyFromName turns W
    // back into 'w'.
    if (key > ' ' && key < 127) return std::string(1, char(std::toupper(key)));
    // Codes without a name of their own are shown by number: 200 gives Key200, and kSpecialKey +
    // 109 gives Special109. Only a negative code, such as kNoKey, gets as far as None.
    if (key >= 0 && key < kSpecialKey) return "Key" + std::to_string(key);
    if (key >= kSpecialKey) return "Special" + std::to_string(key - kSpecialKey);
    return "None";
}

int keyFromName(const std::string& name) {
    for (const NamedKey& named : kNamedKeys)
        if (name == named.name) return named.key;
    if (name.size() == 1 && name[0] > ' ' && name[0] < 127)
        return characterKey((unsigned char)name[0]);
    // Reads the digits after a prefix of the given length, or gives kNoKey. With one to three
    // characters, all of them digits, std::stoi can neither throw nor overflow.
    auto number = [&](size_t prefix, int low, int high) {
        const std::string digits = name.substr(prefix);
        if (digits.empty() || digits.size() > 3) return kNoKey;
        for (char c : digits)
            if (!std::isdigit((unsigned char)c)) return kNoKey;
        const int value = std::stoi(digits);
        return (value >= low && value <= high) ? value : kNoKey;
    };
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit((unsigned char)name[1])) {
        const int f = number(1, kF1, kF12);
        return f == kNoKey ? kNoKey : kSpecialKey + f;
    }
    if (name.rfind("Key", 0) == 0) {
        // The number is folded like a typed character, so Key65 gives 97, the same key as A.
        const int k = number(3, 1, 255);
        return k == kNoKey ? kNoKey : characterKey((unsigned char)k);
    }
    if (name.rfind("Special", 0) == 0) {
        const int k = number(7, 1, 255);
        return k == kNoKey ? kNoKey : kSpecialKey + k;
    }
    return kNoKey;
}

const char* actionLabel(GameAction action) {
    return info(action).label;
}
const char* actionSettingName(GameAction action) {
    return info(action).setting;
}

bool actionsMeet(GameAction a, GameAction b) {
    const int ga = info(a).group, gb = info(b).group;
    return ga == 0 || gb == 0 || ga == gb;
}

std::string reservedKeyReason(int key) {
    if (key == 13) return "Enter chooses in the menus";
    if (key == kSpecialKey + kF1) return "F1 is kept for the wireframe";
    if (key == kSpecialKey + kF4) return "F4 is kept for full screen";
    if (key == kSpecialKey + kF10) return "F10 is kept for Quit";
    if (key < 0 || key == 0) return "that key cannot be used";
    return "";
}

KeyBindings::KeyBindings() {
    for (int i = 0; i < kGameActionCount; ++i) keys_[size_t(i)] = kActions[i].key;
}

// Skips the actions of the other mode. With the defaults the left arrow gives 0 (TurnLeft) when
// relative is true and 4 (Left) when it is false.
int KeyBindings::actionFor(int key, bool relative) const {
    for (int i = 0; i < kGameActionCount; ++i) {
        const int group = kActions[i].group;
        if (group == (relative ? 2 : 1)) continue;
        if (keys_[size_t(i)] == key) return i;
    }
    return -1;
}

// A reserved key also makes the bindings inconsistent, and so does kNoKey, which keyFromName gives
// for an unknown name.
bool KeyBindings::consistent() const {
    for (int i = 0; i < kGameActionCount; ++i) {
        if (!reservedKeyReason(keys_[size_t(i)]).empty()) return false;
        for (int j = i + 1; j < kGameActionCount; ++j)
            if (keys_[size_t(i)] == keys_[size_t(j)] && actionsMeet(GameAction(i), GameAction(j)))
                return false;
    }
    return true;
}

BindResult KeyBindings::bind(GameAction action, int key) {
    const std::string reserved = reservedKeyReason(key);
    if (!reserved.empty()) return {BindResult::Refused, reserved};
    const int old = keys_[size_t(action)];
    if (old == key) return {BindResult::Bound, ""};
    KeyBindings trial = *this;
    trial.keys_[size_t(action)] = key;
    int other = -1;
    // The last match is kept. Two can match when the action works in both modes: with the
    // defaults, Mute set to the left arrow finds TurnLeft and Left, one swap cannot clear both,
    // and the check below refuses it.
    for (int i = 0; i < kGameActionCount; ++i)
        if (GameAction(i) != action && keys_[size_t(i)] == key &&
            actionsMeet(action, GameAction(i)))
            other = i;
    if (other < 0) {
        *this = trial;
        return {BindResult::Bound, ""};
    }
    // The other action gets the old key, which may clash in its turn. With the defaults, Mute set
    // to Space simply gives Pause the M key; but TurnLeft set to Space would give Pause the left
    // arrow, which Classic left also uses, so that is refused.
    trial.keys_[size_t(other)] = old;
    if (!trial.consistent())
        return {BindResult::Refused,
                keyName(key) + " is used by " + actionLabel(GameAction(other))};
    *this = trial;
    return {BindResult::Swapped, std::string("Swapped with ") + actionLabel(GameAction(other))};
}
