#pragma once

#include <string>
#include <vector>

#include "Settings.h"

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

    // Effects and music volumes and the mute, applied from now on.
    virtual void setLevels(const SoundLevels& levels) { levels_ = levels; }
    const SoundLevels& levels() const { return levels_; }
    // The music for this frame: `track` (kNoMusic: none) at `gain` (0 to 1,
    // reached by a short fade), dtMs after the previous frame.
    virtual void music(int track, float gain, int dtMs) { (void)track, (void)gain, (void)dtMs; }

private:
    SoundLevels levels_;
};

// The music's tracks, under the game's data folder: the menu's, then the
// levels' (a level plays track 1 + its number modulo kPlayTracks).
constexpr int kNoMusic = -1;
constexpr int kMenuTrack = 0;
constexpr int kPlayTracks = 3;
const char* musicFile(int track);

class Game;
// The track and the gain (0 to 1) that go with what the player sees: the
// menu's track over the main menu, a level's own track in play, the same
// track fading down while the game is paused or under the menu.
struct MusicChoice {
    int track = kNoMusic;
    float gain = 1.0f;
};
MusicChoice musicFor(const Game& game, bool menuShown);
constexpr float kPausedMusicGain = 0.35f;

// A gain that follows its target at most `perSecond` a second.
float fadeTowards(float gain, float target, int dtMs, float perSecond = 1.5f);

// Plays nothing.
class SilentSoundCues : public SoundCues {
public:
    void play(Cue) override {}
};

// Remembers what was played, in order (for tests).
class RecordingSoundCues : public SoundCues {
public:
    std::vector<Cue> played;
    MusicChoice lastMusic;
    void play(Cue cue) override { played.push_back(cue); }
    void music(int track, float gain, int) override { lastMusic = {track, gain}; }
    void clear() { played.clear(); }
    // How often `cue` was played.
    int count(Cue cue) const;
};
