#include "SoundCues.h"

#include <algorithm>

namespace {
struct CueInfo {
    const char* name;
    const char* file;
};

const CueInfo kCues[kCueCount] = {
    {"start-up", "../data/sounds/chimes/ECHOBEL2.WAV"},
    {"crash", "../data/sounds/high_tech/ZOT.WAV"},
    {"game-over", "../data/sounds/high_tech/INSECT.WAV"},
    {"menu-open", "../data/sounds/beeps/ZINC.WAV"},
    {"menu-close", "../data/sounds/beeps/PLICK.WAV"},
    {"selection", "../data/sounds/beeps/DEEK.WAV"},
    {"normal-item", "../data/sounds/beeps/BLOOP.WAV"},
    {"special-arrives", "../data/sounds/beeps/DINKDINK.WAV"},
    {"special-eaten", "../data/sounds/chimes/DIAMOND.WAV"},
    {"wrap", "../data/sounds/high_tech/WAVESWP.WAV"},
    {"entry", "../data/sounds/chimes/CONGRATS.WAV"},
    {"new-best", "../data/sounds/high_tech/ELWOLF.WAV"},
    {"level-completed", "../data/sounds/potluck/ANNOUNCE.WAV"},
    {"all-stages", "../data/sounds/potluck/SMOOTHIE.WAV"},
    {"nightmare", "../data/sounds/spooky/BEAM.WAV"},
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
