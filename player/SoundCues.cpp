#include "SoundCues.h"

#include <algorithm>

namespace {
struct CueInfo {
    const char* name;
    const char* file;
};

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

const char* cueName(Cue cue) { return info(cue).name; }
const char* cueFile(Cue cue) { return info(cue).file; }

int RecordingSoundCues::count(Cue cue) const {
    return static_cast<int>(std::count(played.begin(), played.end(), cue));
}
