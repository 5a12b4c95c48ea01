#pragma once

#include <array>
#include <string>

// What a key does in the game. The turns belong to Relative input, the four
// directions to Classic input; the rest work in both.
enum class GameAction {
    TurnLeft,
    TurnRight,
    Up,
    Down,
    Left,
    Right,
    Pause,   // start the level, pause and resume, go on after a crash
    Menu,    // open and close the menu
    Camera,  // follow camera on and off
    TiltUp,  // the free camera's pitch
    TiltDown,
    CameraLeft,  // the free camera's yaw
    CameraRight,
    Mute,  // all sound off and on
};

constexpr int kGameActionCount = 14;

// Keys as one number: a character key is its code (letters in lower case),
// a special key (arrows, F keys) is kSpecialKey + the window system's code.
constexpr int kSpecialKey = 256;
constexpr int kNoKey = -1;

// The key code of a character key and of a special key as GLUT hands them.
int characterKey(unsigned char key);
int specialKey(int glutKey);

// "Left", "Space", "F2", "W" ... and back; keyFromName gives kNoKey for a
// name it does not know.
std::string keyName(int key);
int keyFromName(const std::string& name);

// The action's label on the Controls page and its name in the settings file.
const char* actionLabel(GameAction action);
const char* actionSettingName(GameAction action);

// Whether two actions can be reached in one input mode, so they may not
// share a key (a turn and a direction never are).
bool actionsMeet(GameAction a, GameAction b);

// What bind() did.
struct BindResult {
    enum Kind { Bound, Swapped, Refused } kind = Bound;
    std::string message;  // a word for the player ("Swapped with Pause")
};

// One key for each action.
class KeyBindings {
public:
    KeyBindings();  // the defaults

    int key(GameAction action) const { return keys_[size_t(action)]; }
    // The action `key` does in the given input mode (relative: the turns are
    // used, else the four directions), or -1 for none.
    int actionFor(int key, bool relative) const;

    // Gives `action` the key. When another action that meets it has the key,
    // the two swap keys, unless the swap would clash elsewhere: then nothing
    // changes and the answer is Refused. The keys that the program keeps for
    // itself (Enter, F1, F4, F10) are refused too.
    BindResult bind(GameAction action, int key);
    // Sets a key without any check (reading the settings file checks after).
    void set(GameAction action, int key) { keys_[size_t(action)] = key; }
    // No two actions that meet share a key.
    bool consistent() const;

    bool operator==(const KeyBindings& other) const { return keys_ == other.keys_; }
    bool operator!=(const KeyBindings& other) const { return !(*this == other); }

private:
    std::array<int, kGameActionCount> keys_{};
};

// Why the program keeps `key` for itself, or empty when it is free to bind.
std::string reservedKeyReason(int key);
