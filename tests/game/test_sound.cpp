// Sound cues through SDL2_mixer: silent, never failing, without a device or files.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SdlSoundCues.h"

TEST(SoundCuesTest, EveryCueHasItsOwnNameAndFile) {
    std::set<std::string> names, files;
    for (int i = 0; i < kCueCount; ++i) {
        names.insert(cueName(static_cast<Cue>(i)));
        files.insert(cueFile(static_cast<Cue>(i)));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kCueCount));
    EXPECT_EQ(files.size(), static_cast<size_t>(kCueCount));
}

TEST(SoundCuesTest, LoadsPresentSamplesAndPlaysSilentlyWithoutOthers) {
    ScratchTree tree;
    tree.write(tree.folders.data(cueFile(Cue::Selection)), wavSound());
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlSoundCues cues(tree.folders);
    if (cues.audioOpen()) {
        EXPECT_TRUE(cues.loaded(Cue::Selection));
        EXPECT_FALSE(cues.loaded(Cue::Crash));
    }
    for (int i = 0; i < kCueCount; ++i) cues.play(static_cast<Cue>(i));
    cues.play(Cue::Selection);  // overlapping the first
    cues.close();
    EXPECT_FALSE(cues.audioOpen());
    EXPECT_FALSE(cues.loaded(Cue::Selection));
    cues.play(Cue::Selection);  // after closing: silent
}

TEST(SoundCuesTest, NoAudioDeviceLeavesEveryCueSilent) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlSoundCues cues(GameFolders::workingDirectory());
        EXPECT_FALSE(cues.audioOpen());
        cues.play(Cue::Crash);
    }
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// The music files as SDL2_mixer plays them: each decodes, runs a minute or
// more before it repeats, sounds at a mastered level (RMS above -22 dBFS; the
// tracks are made at -16 LUFS), keeps its peaks under -1 dBFS, and its last
// frame leads into its first no more steeply than neighbouring frames inside
// the track do (the loop point has no jump).
TEST(MusicTest, EveryTrackLoopsWithoutAJump) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Init(MIX_INIT_OGG);
    const GameFolders folders = GameFolders::sourceTree(COILQUEST_SOURCE_DIR);
    for (int track = 0; track <= kPlayTracks; ++track) {
        SCOPED_TRACE(musicFile(track));
        Mix_Chunk* chunk = Mix_LoadWAV(folders.data(musicFile(track)).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(int16_t);
        const size_t frames = count / 2;
        EXPECT_GE(frames, size_t(60 * 44100));
        std::vector<int> steps;
        double sum = 0;
        int peak = 0;
        for (size_t i = 0; i < count; ++i) {
            sum += double(samples[i]) * samples[i];
            peak = std::max(peak, std::abs(int(samples[i])));
            if (i + 2 < count && i % 2 == 0) steps.push_back(std::abs(samples[i + 2] - samples[i]));
        }
        const double rms = std::sqrt(sum / double(count));
        EXPECT_GT(rms, 0.08 * 32768);
        EXPECT_LT(peak, int(0.891 * 32768));  // -1 dBFS
        std::sort(steps.begin(), steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        for (int channel = 0; channel < 2; ++channel) {
            const int jump = std::abs(samples[channel] - samples[count - 2 + size_t(channel)]);
            EXPECT_LE(jump, p99) << "channel " << channel << ", rms " << rms;
        }
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

// What music goes with what the player sees.
TEST_F(GameTest, MusicFollowsTheMenuTheLevelAndThePause) {
    makeGame();
    EXPECT_EQ(musicFor(*game, true).track, kMenuTrack);
    startTraining(LevelFixture());
    const MusicChoice waiting = musicFor(*game, false);
    EXPECT_GE(waiting.track, 1);
    EXPECT_LE(waiting.track, kPlayTracks);
    EXPECT_FLOAT_EQ(waiting.gain, kPausedMusicGain);  // paused until Space
    game->keyPressed(' ');
    EXPECT_FLOAT_EQ(musicFor(*game, false).gain, 1.0f);
    EXPECT_EQ(musicFor(*game, false).track, waiting.track);
    EXPECT_FLOAT_EQ(musicFor(*game, true).gain, kPausedMusicGain);  // under the menu
    // The fade moves by at most 1.5 a second towards its target.
    EXPECT_FLOAT_EQ(fadeTowards(1.0f, kPausedMusicGain, 100), 0.85f);
    EXPECT_FLOAT_EQ(fadeTowards(0.4f, kPausedMusicGain, 1000), kPausedMusicGain);
}
