#pragma once

#include <string>
#include <vector>

// The fifteen short sounds of the game, in the order their files are loaded.
enum class Cue {
    Startup,         // start-up, after the resources are loaded
    Crash,           // the head hits a wall or the snake's own body
    GameOver,        // the last life is lost
    MenuOpen,        // the menu opens
    MenuClose,       // the menu closes over a running game
    Selection,       // the menu selection moves
    NormalItem,      // a normal item is eaten
    SpecialArrives,  // a special item is put on the floor
    SpecialEaten,    // a special item is picked up
    Wrap,            // the head wraps around an edge of the floor
    Entry,           // a score enters the high-score table below the top
    NewBest,         // a score enters the high-score table at the top
    LevelCompleted,  // a campaign level's goal is reached and more levels follow
    AllStages,       // the last campaign level's goal is reached
    Nightmare,       // the skill "Nightmare" is chosen
};

constexpr int kCueCount = 15;

// The cue's name ("crash", "game-over", ...) and the sample file it plays,
// under the game's data folder ("sounds/high_tech/ZOT.WAV").
const char* cueName(Cue cue);
const char* cueFile(Cue cue);

// Plays cues fire-and-forget: a cue never waits, never loops and may overlap
// others. Playing never fails; a cue without a sound is silent.
class SoundCues {
public:
    virtual ~SoundCues() = default;
    virtual void play(Cue cue) = 0;
};

// Plays nothing.
class SilentSoundCues : public SoundCues {
public:
    void play(Cue) override {}
};

// Remembers what was played, in order (for tests).
class RecordingSoundCues : public SoundCues {
public:
    std::vector<Cue> played;
    void play(Cue cue) override { played.push_back(cue); }
    void clear() { played.clear(); }
    // How often `cue` was played.
    int count(Cue cue) const;
};
