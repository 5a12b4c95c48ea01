#pragma once

#include "GameFolders.h"
#include "SoundCues.h"

struct Mix_Chunk;

// The cues through SDL2_mixer: the audio device is opened and the fifteen
// samples loaded from the game's data folder at construction, each cue starts on any free channel of 32,
// and everything is released at destruction (or by close()). Without an audio
// device, or for a sample file that cannot be read, the cue stays silent.
class SdlSoundCues : public SoundCues {
public:
    explicit SdlSoundCues(const GameFolders& folders);
    ~SdlSoundCues() override;
    SdlSoundCues(const SdlSoundCues&) = delete;
    SdlSoundCues& operator=(const SdlSoundCues&) = delete;

    void play(Cue cue) override;
    // Frees the samples and closes the audio device; later cues are silent.
    void close();

    bool audioOpen() const { return open_; }
    // Whether the sample of `cue` was loaded.
    bool loaded(Cue cue) const;

private:
    Mix_Chunk* chunks_[kCueCount] = {};
    bool open_ = false;
    bool sdlStarted_ = false;
};
