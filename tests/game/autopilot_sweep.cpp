// The autopilot over many random sequences: every bundled level is played
// once per seed (std::srand before the level loads, so every run places its
// items differently) on Easy, and a run succeeds when the snake eats the
// level's goal in a row, without a crash in between, within the frame budget
// (what the campaign asks of a level). A campaign level starts with the
// length the snake brings from the levels before it.
//
//   autopilot_sweep [--seeds N] [--first-seed S] [--frames F]
//                   [--max-failures K] [--verbose] LEVEL.xml...
//
// Prints a line per level (failures, their seeds and kinds) and exits 1 when
// a level fails more than K of its runs (0 by default).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "GameSettingsNode.h"
#include "GameTestSupport.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SkillTable.h"
#include "Snake.h"

namespace {

// Milliseconds of game time per step; the default budget of 8000 frames is thus 128 seconds of
// play.
constexpr int kDt = 16;
// The goal of a level that its folder's campaign list does not name.
constexpr int kTrainingGoal = 10;

struct Level {
    std::string path;
    int goal = kTrainingGoal;
    float carriedLength = 0;  // growth brought from the campaign's earlier levels
};

// `frames` is the time to the goal and is only used when `done` is set. `why` stays empty for a
// successful run.
struct RunResult {
    bool done = false;
    int frames = 0;
    int crashes = 0;
    int eaten = 0;
    int longestHungryFrames = 0;  // the longest stretch without food
    std::string crashesSeen;
    std::string why;
};

// The campaign list beside the campaign's sources: "file goal" lines.
std::vector<std::pair<std::string, int>> campaignGoals(const std::string& folder) {
    std::vector<std::pair<std::string, int>> goals;
    std::ifstream in(folder + "/campaign.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped. A list that cannot be opened yields
        // no lines, so all levels of that folder count as training levels.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file;
        int goal = 0;
        // A line without both a name and a number is dropped.
        if (fields >> file >> goal) goals.push_back({file, goal});
    }
    return goals;
}

// Splits the path at its last slash: "a/b/x.xml" looks for x.xml in a/b/campaign.txt, and a bare
// "x.xml" uses the current folder.
Level levelFor(const std::string& path) {
    Level level{path};
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    float growth = 0;
    // Sums the growth of the entries before the level, in list order. With goals 5 and 8 ahead of
    // it, a level starts with 13 times the growth in row 0. The sum is copied only on a match, so
    // an unlisted level carries nothing.
    for (const auto& [file, goal] : campaignGoals(folder)) {
        if (file == name) {
            level.goal = goal;
            level.carriedLength = growth;
            break;
        }
        growth += goal * SkillTable::row(0).growth;
    }
    return level;
}

// Places of the normal items still in the level, for the failure message. Each begins with a
// space, so the text can directly follow "food".
std::string itemsText(Game& game) {
    std::string s;
    for (const auto& child : game.levelReader->levelGroup->children) {
        const auto* item = dynamic_cast<const Item*>(child.get());
        if (!item || item->itemType != ITEM_NORMAL) continue;
        char text[64];
        std::snprintf(text, sizeof text, " (%.2f, %.2f)", item->x, item->z);
        s += text;
    }
    return s;
}

// Each run has its own tree and game, so files written there by one run do not reach the next. The
// level itself is read from the path given.
RunResult play(const Level& level, unsigned seed, int frameBudget) {
    ScratchTree tree;
    RecordingSoundCues sound;
    Game game(sound, tree.folders);
    game.playerName = "SWEEP";
    // Seeded after the game is built and right before the load, so random numbers drawn during
    // construction cannot shift the item places.
    std::srand(seed);
    RunResult r;
    if (!game.loadLevelFile(level.path.c_str()) || !game.startGame(false)) {
        r.why = "does not load";
        return r;
    }
    game.autopilot = true;
    Snake& snake = *game.snakeBody();
    // Comes on top of the start length the level itself sets.
    snake.length += level.carriedLength;
    int inRow = 0, hungry = 0;
    for (r.frames = 1; r.frames <= frameBudget; ++r.frames) {
        // Emptied before each step, so the count below covers this frame alone.
        sound.clear();
        game.gameStep(kDt);
        const int ate = sound.count(Cue::NormalItem);
        // Crashes are handled before this frame's food is added. With 7 in a row, a frame with
        // both a crash and one item eaten leaves 1, not 0 or 8. r.eaten is the total and is not
        // reset.
        for (const GameEvent& e : game.takeEvents())
            if (e.type == GameEventType::Crash) {
                ++r.crashes;
                inRow = 0;
                char text[96];
                std::snprintf(text, sizeof text, "crash at frame %d at (%.2f, %.2f) heading %.0f; ",
                              r.frames, snake.position.x, snake.position.z, snake.heading);
                r.crashesSeen += text;
            }
        r.eaten += ate;
        inRow += ate;
        hungry = ate ? 0 : hungry + 1;
        // Checked before the end of the game, so reaching the goal in the very frame the game
        // stops still counts as success.
        if (inRow >= level.goal) {
            r.done = true;
            return r;
        }
        if (!game.running) {
            r.why = r.crashesSeen + "game over";
            return r;
        }
    }
    // The frame budget ran out: tell where the snake was and what food was left.
    char text[256];
    std::snprintf(text, sizeof text,
                  "%d of %d eaten in a row; head (%.2f, %.2f) heading %.0f, food", inRow,
                  level.goal, snake.position.x, snake.position.z, snake.heading);
    r.why = r.crashesSeen + text + itemsText(game);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 40, firstSeed = 1, frames = 8000, maxFailures = 0;
    bool verbose = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // ++i steps over the value, so it is not taken for a level path.
        if (arg == "--seeds" && hasValue)
            seeds = std::atoi(argv[++i]);
        else if (arg == "--first-seed" && hasValue)
            firstSeed = std::atoi(argv[++i]);
        else if (arg == "--frames" && hasValue)
            frames = std::atoi(argv[++i]);
        else if (arg == "--max-failures" && hasValue)
            maxFailures = std::atoi(argv[++i]);
        else if (arg == "--verbose")
            verbose = true;
        else
            paths.push_back(arg);
    }
    // atoi gives 0 for text that is not a number, so "--seeds abc" ends here too. Exit code 2
    // keeps wrong usage apart from failed levels, which exit with 1.
    if (paths.empty() || seeds < 1 || frames < 1) {
        std::fprintf(stderr,
                     "usage: autopilot_sweep [--seeds N] [--first-seed S] [--frames F] "
                     "[--max-failures K] [--verbose] LEVEL.xml...\n");
        return 2;
    }
    std::printf("seeds %d..%d, %d frames of %d ms per run, Easy\n", firstSeed,
                firstSeed + seeds - 1, frames, kDt);
    bool failed = false;
    int allRuns = 0, allFailures = 0;
    for (const std::string& path : paths) {
        const Level level = levelFor(path);
        int failures = 0, crashes = 0, crashRuns = 0;
        long doneFrames = 0;
        std::string failedSeeds;
        // All levels are played with the same seeds. A reported seed 17 can be replayed alone with
        // --first-seed 17 --seeds 1 --verbose and the level's path.
        for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            const RunResult r = play(level, static_cast<unsigned>(seed), frames);
            // Crashes are counted for successful runs too: a run may crash and still reach its
            // goal in a row later.
            crashes += r.crashes;
            crashRuns += r.crashes > 0;
            if (r.done) {
                doneFrames += r.frames;
            } else {
                ++failures;
                failedSeeds += " " + std::to_string(seed);
                if (verbose)
                    std::printf("  %s seed %d: %d crashes, longest without food %d frames: %s\n",
                                path.c_str(), seed, r.crashes, r.longestHungryFrames,
                                r.why.c_str());
            }
        }
        // The mean covers successful runs only and is a whole number; with none it is printed as 0
        // instead of dividing by zero. 2 failures in 40 runs show as 5 %.
        const int succeeded = seeds - failures;
        std::printf(
            "%-40s goal %2d: %2d of %d failed (%.0f %%), crashes %d in %d runs, mean frames "
            "to goal %ld;%s%s\n",
            path.c_str(), level.goal, failures, seeds, 100.0 * failures / seeds, crashes, crashRuns,
            succeeded ? doneFrames / succeeded : 0L, failures ? " failed seeds" : "",
            failedSeeds.c_str());
        // Shows each level's line at once, even when the output goes to a pipe or a file.
        std::fflush(stdout);
        allRuns += seeds;
        allFailures += failures;
        // The limit holds for each level by itself: with --max-failures 1, two levels that fail
        // once each still exit 0, though the last line counts 2 failures.
        if (failures > maxFailures) failed = true;
    }
    std::printf("all: %d of %d runs failed\n", allFailures, allRuns);
    return failed ? 1 : 0;
}
