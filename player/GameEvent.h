#pragma once

// What the rules report to the shell instead of calling anyone back. Game
// collects them while it runs (gameStep, keyPressed, startGame, level
// loading); the shell takes them after each callback and routes them to the
// menu, the summary and the window system.
enum class GameEventType {
    Crash,                    // value: lives left
    LevelCompleted,           // value: the campaign level's index (0 = first)
    GameOver,                 // the menu opens
    HighScoreEntered,         // value: the new row, 0 = the highest score
    HighScoreNotStored,       // the score earned a row but the table cannot be written
                              // (Game::highScoreProblem)
    CampaignLevelUnreadable,  // a campaign level does not decrypt: the menu's Quit
    LevelUnreadable,          // a level file cannot be read: the program ends with code 1
    SettingChanged,           // a setting kept in the settings file changed (the camera key)
};

struct GameEvent {
    GameEventType type;
    int value = 0;

    bool operator==(const GameEvent& other) const {
        return type == other.type && value == other.value;
    }
};
