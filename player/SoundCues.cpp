/*
 * Looks up names and files for cues and music tracks, and works out the music's volume. The cue
 * lookups share one table; the music functions keep no state, so the caller carries the current
 * gain between frames. musicFor gives a track and gain, musicFile the track's path, and
 * fadeTowards moves a gain one bounded step per call.
 */
#include "SoundCues.h"

#include <algorithm>

#include "Game.h"

namespace {
struct CueInfo {
    const char* name;
    const char* file;
};

// Rows stand in the order of the Cue enum, because info() indexes by the cue's value and falls
// back to row 0.
const CueInfo kCues[kCueCount] = {
    {"start-up", "sounds/chimes/ECHOBEL2.WAV"},
    {"crash", "sounds/high_tech/ZOT.WAV"},
    {"game-over", "sounds/high_tech/INSECT.WAV"},
    {"menu-open", "sounds/beeps/ZINC.WAV"},
    {"menu-close", "sounds/beeps/PLICK.WAV"},
    {"selection", "sounds/beeps/DEEK.WAV"},
    {"normal-item", "sounds/beeps/BLOOP.WAV"},
    {"special-arrives", "sounds/beeps/DINKDINK.WAV"},
    {"special-eaten", "sounds/chimes/DIAMOND.WAV"},
    {"wrap", "sounds/high_tech/WAVESWP.WAV"},
    {"entry", "sounds/chimes/CONGRATS.WAV"},
    {"new-best", "sounds/high_tech/ELWOLF.WAV"},
    {"level-completed", "sounds/potluck/ANNOUNCE.WAV"},
    {"all-stages", "sounds/potluck/SMOOTHIE.WAV"},
    {"nightmare", "sounds/spooky/BEAM.WAV"},
};

const CueInfo& info(Cue cue) {
    const int i = static_cast<int>(cue);
    return kCues[(i >= 0 && i < kCueCount) ? i : 0];
}
}  // namespace

const char* cueName(Cue cue) {
    return info(cue).name;
}
const char* cueFile(Cue cue) {
    return info(cue).file;
}

int RecordingSoundCues::count(Cue cue) const {
    return static_cast<int>(std::count(played.begin(), played.end(), cue));
}

const char* musicFile(int track) {
    static const char* const kFiles[] = {"music/menu.ogg", "music/play1.ogg", "music/play2.ogg",
                                         "music/play3.ogg"};
    return (track >= 0 && track <= kPlayTracks) ? kFiles[track] : "";
}

MusicChoice musicFor(const Game& game, bool menuShown) {
    if (!game.running) return {kMenuTrack, 1.0f};
    // A campaign level plays the track of its place in the campaign; a
    // training level one chosen by its load, so levels change the music.
    const int level = game.campaign ? game.levelIndex : int(game.levelSerial() / 2);
    // The second modulo keeps a negative level in range: level 4 gives track 2, level -1 gives
    // track 3.
    const int track = 1 + (level % kPlayTracks + kPlayTracks) % kPlayTracks;
    return {track, (menuShown || game.paused) ? kPausedMusicGain : 1.0f};
}

float fadeTowards(float gain, float target, int dtMs, float perSecond) {
    const float step = perSecond * float(std::max(dtMs, 0)) * 0.001f;
    // Stopping at the target prevents overshoot: 0.9 plus a step of 0.15 towards 1 gives 1.
    if (gain < target) return std::min(target, gain + step);
    return std::max(target, gain - step);
}
