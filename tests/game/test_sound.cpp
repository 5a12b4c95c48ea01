// Sound cues through SDL2_mixer: silent, never failing, without a device or files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>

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
