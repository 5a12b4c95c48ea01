// The shell's units that run without a window: the command line and the
// time step of each frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "GameTestSupport.h"
#include "PlayerOptions.h"
#include "ScreenshotFiles.h"
#include "Snake.h"

namespace {

struct Parsed {
    int result;
    PlayerOptions options;
    std::vector<std::string> rest;  // what is left for GLUT
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "coilquest_player");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = int(args.size());
    Parsed p;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.result = parseOptions(argc, argv.data(), p.options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    if (p.result < 0)
        for (int i = 1; i < argc; ++i) p.rest.push_back(argv[size_t(i)]);
    return p;
}

}  // namespace

TEST(PlayerOptions, TakesItsOwnOptionsAndLeavesGlutsOrEndsWithAnExitCode) {
    const struct {
        std::vector<std::string> args;
        int result;
    } ends[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--fixed-dt", "0"}, 2},
        {{"--frames", "x"}, 2},
        {{"--max-fps", "-1"}, 2},
        {{"--level"}, 2},
        {{"--campaign", "--level", "a.xml"}, 2},
        {{"--watch"}, 2},  // nothing to watch without --level
        {{"--no-such-option"}, 2},
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(parse(c.args).result, c.result);
    }

    const Parsed p = parse({"-geometry", "640x480", "--windowed", "--name", "ZOE", "--fixed-dt",
                            "16", "--frames", "5", "--max-fps", "0", "--summary", "--autopilot",
                            "--level", "a.xml", "--screenshot", "s.png", "--bench", "--watch"});
    ASSERT_EQ(p.result, -1);
    EXPECT_EQ(p.rest, (std::vector<std::string>{"-geometry", "640x480"}));
    EXPECT_TRUE(p.options.windowed && p.options.summary && p.options.autopilot && p.options.bench &&
                p.options.watch);
    EXPECT_FALSE(p.options.campaign);
    EXPECT_EQ(p.options.name, "ZOE");
    EXPECT_EQ(p.options.fixedDtMs, 16);
    EXPECT_EQ(p.options.frames, 5);
    EXPECT_EQ(p.options.maxFps, 0);
    EXPECT_EQ(p.options.level, "a.xml");
    EXPECT_EQ(p.options.screenshot, "s.png");
    EXPECT_EQ(parse({}).options.maxFps, -1);  // not given
}

// A name or a window given on the command line is for this run: the file
// keeps its own until the player changes that setting in the game.
TEST(PlayerOptions, WhatTheCommandLineGaveStaysOutOfTheFileUntilChanged) {
    Settings file;
    file.playerName = "ANN";
    file.display.fullScreen = true;
    file.display.width = 640;
    file.display.height = 480;
    PlayerOptions given;
    given.name = "ZOE";
    given.windowed = true;
    Settings started = file;  // as the program started with --name ZOE --windowed
    started.playerName = "ZOE";
    started.display = startDisplay(given, file.display);  // a window of 800 x 600
    const struct {
        const char* what;
        bool options;
        void (*change)(Settings&);
        std::string name;
        bool fullScreen;
        int width;
    } cases[] = {
        {"another setting changed", true, [](Settings& s) { s.skill = 2; }, "ANN", true, 640},
        {"the name changed", true, [](Settings& s) { s.playerName = "BOB"; }, "BOB", true, 640},
        {"no options given", false, [](Settings& s) { s.skill = 2; }, "ZOE", false, 800},
        {"the window resized", true, [](Settings& s) { s.display.width = 1024; }, "ANN", false,
         1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings now = started;
        c.change(now);
        const Settings kept =
            settingsToKeep(now, started, file, c.options ? given : PlayerOptions());
        EXPECT_EQ(kept.playerName, c.name);
        EXPECT_EQ(kept.display.fullScreen, c.fullScreen);
        EXPECT_EQ(kept.display.width, c.width);
        EXPECT_EQ(kept.skill, now.skill);
    }
    // Full screen chosen, then a window again: the window is the player's.
    Settings fullScreen = started;
    fullScreen.display.fullScreen = true;
    Settings window = fullScreen;
    window.display.fullScreen = false;
    EXPECT_FALSE(settingsToKeep(window, fullScreen, file, given).display.fullScreen);
}

// The kept frame cap starts the pacer unless the command line sets one; a
// cap from the command line stays out of the file until the player picks one.
TEST(PlayerOptions, TheFrameCapIsKeptButNotTheCommandLines) {
    Settings file;
    file.frameCap = 120;
    const struct {
        const char* what;
        const char* args;
        long start;
        int keptUnchanged, keptChosen;  // the file after another change; after a cap chosen
    } cases[] = {
        {"no options", "", 120, 120, 30},
        {"--max-fps", "--max-fps 144", 144, 120, 30},
        {"--max-fps 0", "--max-fps 0", 0, 120, 30},
        {"--bench", "--bench", 0, 120, 30},
        {"--fixed-dt", "--fixed-dt 16", 0, 120, 30},
        {"--bench capped", "--bench --max-fps 120", 120, 120, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> words;
        std::istringstream in(c.args);
        for (std::string w; in >> w;) words.push_back(w);
        const Parsed parsed = parse(words);
        ASSERT_EQ(parsed.result, -1);
        const PlayerOptions& options = parsed.options;
        const long start = startFrameCap(options, file.frameCap);
        EXPECT_EQ(start, c.start);
        Settings started = file;
        started.frameCap = int(start);
        Settings other = started;
        other.skill = 3;
        EXPECT_EQ(settingsToKeep(other, started, file, options).frameCap, c.keptUnchanged);
        Settings chosen = started;
        chosen.frameCap = 30;
        EXPECT_EQ(settingsToKeep(chosen, started, file, options).frameCap, c.keptChosen);
    }
}

TEST(FrameClock, AFrameMovesOnByItsTimeButNeverByAStall) {
    FrameClock clock;
    clock.start(1000);
    const struct {
        int now, step;
    } frames[] = {
        {1016, 16}, {1049, 33}, {4049, 100},  // three seconds stalled
        {4065, 16}, {4000, 0},                // a clock that goes back
        {4016, 16},
    };
    for (const auto& f : frames) EXPECT_EQ(clock.step(f.now), f.step) << f.now;
}

// A fast snake heading for a thin wall three units ahead: the frame after a
// three-second stall (which unclamped would carry it sixty units, across
// the wall and round the floor) takes it only part of the way, and the
// snake crashes into the wall without wrapping anywhere.
TEST_F(GameTest, AFrameAfterAStallDoesNotCarryTheSnakeThroughAWall) {
    LevelFixture fixture;
    fixture.velocity = 20;
    fixture.wall(0, -4, 10, 0.2f);
    startTraining(fixture);
    game->keyPressed(' ');
    ASSERT_FALSE(game->paused);
    FrameClock clock;
    int now = 0;
    clock.start(now);
    game->gameStep(clock.step(now += 16));
    sound.clear();
    game->gameStep(clock.step(now += 3000));
    EXPECT_GT(snake().position.z, -4.0f);
    for (int frame = 0; frame < 100 && !game->paused; ++frame)
        game->gameStep(clock.step(now += 16));
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(game->lives, 2);
    EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), Cue::Wrap), 0);
    EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), Cue::Crash), 1);
}

// F12's folder: the pictures folder named in user-dirs.dirs, in both forms
// the file may use, else ~/Pictures.
TEST(ScreenshotFiles, ThePicturesFolderComesFromUserDirsOrIsPicturesInHome) {
    std::string pattern = (std::filesystem::temp_directory_path() / "cq_pictures_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path config = pattern;
    const struct {
        const char* file;  // user-dirs.dirs, nullptr: none
        std::string folder;
    } cases[] = {
        {nullptr, "/home/ann/Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"# comment\nXDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"XDG_PICTURES_DIR=\"relative/no\"\n", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann/Pictures"},  // the home itself: none
        {"XDG_PICTURES_DIR=\"$HOME/Unclosed\n", "/home/ann/Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::filesystem::remove(config / "user-dirs.dirs");
        if (c.file) std::ofstream(config / "user-dirs.dirs") << c.file;
        EXPECT_EQ(picturesFolder(config.string(), "/home/ann"), c.folder);
    }
    // Names: the time, then a number when the second's name is taken.
    std::tm when{};
    when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 18;
    when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 7, when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    const std::string first = freeScreenshotName(config.string(), t);
    EXPECT_EQ(first, (config / "coilquest-20261218-090507.png").string());
    std::ofstream(first) << "taken";
    EXPECT_EQ(freeScreenshotName(config.string(), t),
              (config / "coilquest-20261218-090507-2.png").string());
    std::filesystem::remove_all(config);
}
