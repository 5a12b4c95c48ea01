#pragma once

#include "GameFolders.h"
#include "SoundCues.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// The cues and the music through SDL2_mixer: the audio device is opened and
// the fifteen samples loaded from the game's data folder at construction,
// each cue starts on any free channel of 32, the music loops on the mixer's
// music channel, and everything is released at destruction (or by close()). Without an audio
// device, or for a sample file that cannot be read, the cue stays silent.
class SdlSoundCues : public SoundCues {
public:
    explicit SdlSoundCues(const GameFolders& folders);
    ~SdlSoundCues() override;
    SdlSoundCues(const SdlSoundCues&) = delete;
    SdlSoundCues& operator=(const SdlSoundCues&) = delete;

    void play(Cue cue) override;
    void setLevels(const SoundLevels& levels) override;
    // Loops the track's file (loaded on first need) and fades its gain; a
    // new track starts from its beginning with a short fade in.
    void music(int track, float gain, int dtMs) override;
    // Frees the samples and closes the audio device; later cues are silent.
    void close();

    bool audioOpen() const { return open_; }
    // Whether the sample of `cue` was loaded.
    bool loaded(Cue cue) const;

private:
    void applyMusicVolume();

    GameFolders folders_;
    Mix_Chunk* chunks_[kCueCount] = {};
    Mix_Music* tracks_[kPlayTracks + 1] = {};
    bool trackTried_[kPlayTracks + 1] = {};
    int playing_ = kNoMusic;
    float gain_ = 0;
    bool open_ = false;
    bool sdlStarted_ = false;
};
