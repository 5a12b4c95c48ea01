/*
 * Plays cues and looping music through SDL2_mixer. The constructor starts SDL, opens the device
 * and loads the samples, while music files are loaded when first asked for. How far the start got
 * is held in sdlStarted_ and open_, which the playing methods test and close() undoes. The music
 * volume is the product of the player's level and the fade in gain_.
 */
#include "SdlSoundCues.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

SdlSoundCues::SdlSoundCues(const GameFolders& folders) : folders_(folders) {
    // SDL would turn SIGINT and SIGTERM into events nobody reads here, so
    // Ctrl-C and kill would no longer end the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
    sdlStarted_ = true;
    // sdlStarted_ is already set, so close() still shuts SDL down when no device opens.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    open_ = true;
    Mix_AllocateChannels(32);
    for (int i = 0; i < kCueCount; ++i)
        chunks_[i] = Mix_LoadWAV(folders.data(cueFile(static_cast<Cue>(i))).c_str());
    setLevels(levels());
}

SdlSoundCues::~SdlSoundCues() {
    close();
}

// Music and samples are freed while the mixer is still open, then the device, then SDL. Pointers
// and flags are reset, so the destructor may follow an explicit close().
void SdlSoundCues::close() {
    if (open_) Mix_HaltMusic();
    for (Mix_Music*& track : tracks_) {
        if (track) Mix_FreeMusic(track);
        track = nullptr;
    }
    playing_ = kNoMusic;
    for (Mix_Chunk*& chunk : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    if (open_) Mix_CloseAudio();
    open_ = false;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

void SdlSoundCues::play(Cue cue) {
    const int i = static_cast<int>(cue);
    if (!open_ || i < 0 || i >= kCueCount || !chunks_[i]) return;
    Mix_PlayChannel(-1, chunks_[i], 0);
}

bool SdlSoundCues::loaded(Cue cue) const {
    const int i = static_cast<int>(cue);
    return i >= 0 && i < kCueCount && chunks_[i] != nullptr;
}

void SdlSoundCues::setLevels(const SoundLevels& levels) {
    SoundCues::setLevels(levels);
    if (!open_) return;
    const int effects =
        levels.muted ? 0 : std::clamp(levels.effects, 0, 100) * MIX_MAX_VOLUME / 100;
    Mix_Volume(-1, effects);
    applyMusicVolume();
}

void SdlSoundCues::applyMusicVolume() {
    const SoundLevels& l = levels();
    const float volume =
        l.muted ? 0.0f : gain_ * float(std::clamp(l.music, 0, 100)) * MIX_MAX_VOLUME / 100.0f;
    // Rounded to the nearest step: level 60 at gain 0.5 is 38.4 of 128, set as 38.
    Mix_VolumeMusic(int(volume + 0.5f));
}

void SdlSoundCues::music(int track, float gain, int dtMs) {
    if (!open_) return;
    if (track != playing_) {
        Mix_HaltMusic();
        playing_ = track;
        gain_ = 0;  // the new track fades in
        if (track >= 0 && track <= kPlayTracks) {
            // Remembered even when loading fails, so a missing file is not tried again at each
            // change of track.
            if (!trackTried_[track]) {
                trackTried_[track] = true;
                tracks_[track] = Mix_LoadMUS(folders_.data(musicFile(track)).c_str());
            }
            if (tracks_[track]) Mix_PlayMusic(tracks_[track], -1);
        }
    }
    gain_ = fadeTowards(gain_, gain, dtMs);
    applyMusicVolume();
}
