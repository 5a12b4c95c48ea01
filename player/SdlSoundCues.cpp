#include "SdlSoundCues.h"

#include <SDL.h>
#include <SDL_mixer.h>

SdlSoundCues::SdlSoundCues(const GameFolders& folders) {
    // SDL would turn SIGINT and SIGTERM into events nobody reads here, so
    // Ctrl-C and kill would no longer end the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
    sdlStarted_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    open_ = true;
    Mix_AllocateChannels(32);
    for (int i = 0; i < kCueCount; ++i)
        chunks_[i] = Mix_LoadWAV(folders.data(cueFile(static_cast<Cue>(i))).c_str());
}

SdlSoundCues::~SdlSoundCues() { close(); }

void SdlSoundCues::close() {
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
