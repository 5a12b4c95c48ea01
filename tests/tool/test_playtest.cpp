// The playtest over small levels made to show one fault each, and over a
// bundled level.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "Collision.h"
#include "Playtest.h"

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(FIXTURES) + "/playtest/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PlaytestReport play(const std::string& name, int runs, float seconds, int goal = 10) {
    PlaytestOptions options;
    options.runs = runs;
    options.seconds = seconds;
    options.goal = goal;
    const std::string text = fixture(name);
    EXPECT_FALSE(text.empty()) << name;
    return runPlaytest(name, text, options);
}

bool hasFinding(const PlaytestReport& r, const std::string& words) {
    return std::any_of(r.findings.begin(), r.findings.end(), [&](const PlaytestFinding& f) {
        return f.text.find(words) != std::string::npos;
    });
}

std::string allFindings(const PlaytestReport& r) {
    std::string s;
    for (const PlaytestFinding& f : r.findings) s += f.text + "\n";
    return s;
}

}  // namespace

// The food finds room only inside a closed box; the snake runs around it.
TEST(Playtest, FoodWalledOffIsReported) {
    const PlaytestReport r = play("walled_off_food.xml", 2, 40);
    ASSERT_TRUE(r.levelRead) << r.error;
    EXPECT_EQ(r.runs, 2);
    EXPECT_EQ(r.foodEaten, 0);
    EXPECT_EQ(r.goalReached, 0);
    EXPECT_GT(r.foodPlaced, 0);
    EXPECT_EQ(r.foodWalledOff, r.foodPlaced);
    EXPECT_EQ(r.foodNotPlaced, 0);
    EXPECT_TRUE(hasFinding(r, "where the snake cannot get from its start (walled off)"))
        << allFindings(r);
    EXPECT_TRUE(hasFinding(r, "No food was eaten")) << allFindings(r);
    // Each run's food waited the whole run, walled off; the extra life inside
    // the box was never picked up, and its finding names its node.
    int food = 0;
    for (const PlaytestUnreached& u : r.unreached) {
        EXPECT_TRUE(u.walledOff) << u.what << " at " << u.x << ", " << u.z;
        if (u.what == "food") {
            ++food;
            EXPECT_GE(u.waitedSeconds, 39.0f);
            EXPECT_LT(std::fabs(u.x), 6.0f);
            EXPECT_LT(std::fabs(u.z), 6.0f);
        } else {
            EXPECT_EQ(u.what, "extra life");
            EXPECT_EQ(u.node, (PlaytestNodePath{2, 5}));
        }
    }
    EXPECT_EQ(food, 2 * 2);
    const auto life = std::find_if(r.findings.begin(), r.findings.end(), [](const auto& f) {
        return f.text.find("extra life") != std::string::npos;
    });
    ASSERT_NE(life, r.findings.end()) << allFindings(r);
    EXPECT_EQ(life->node, (PlaytestNodePath{2, 5}));
}

// The snake starts in a corridor too narrow to turn in, closed by a wall
// ahead: it dies on that wall, and the heat map's peak lies on it.
TEST(Playtest, DeadlyWallIsTheHeatMapsPeak) {
    const PlaytestReport r = play("deadly_wall.xml", 3, 20);
    ASSERT_TRUE(r.levelRead) << r.error;
    ASSERT_GE(r.crashes.size(), 3u) << allFindings(r);
    const PlaytestNodePath deadly{2, 2};  // the corridor's end, the field's second wall
    int onIt = 0;
    for (const PlaytestCrash& c : r.crashes) onIt += c.node == deadly;
    EXPECT_GT(onIt * 2, static_cast<int>(r.crashes.size())) << allFindings(r);

    const PlaytestHeatMap heat = crashHeatMap(r, 1.0f);
    ASSERT_GE(heat.peakColumn, 0);
    const PlaytestPoint peak = heat.centre(heat.peakColumn, heat.peakRow);
    // The peak's cell is within a cell of the wall.
    const CollisionRectangle wall = wallRectangle(0, -5.25f, 2.4f, 0.5f, 0);
    EXPECT_TRUE(circleTouchesRectangle(peak.x, peak.z, heat.cell, wall))
        << "peak at " << peak.x << ", " << peak.z;
    EXPECT_GT(heat.peak, 0);

    // The finding of the wall most crashed into names that wall.
    const auto most = std::find_if(r.findings.begin(), r.findings.end(), [](const auto& f) {
        return f.text.rfind("Most crashes:", 0) == 0;
    });
    ASSERT_NE(most, r.findings.end()) << allFindings(r);
    EXPECT_EQ(most->node, deadly);
    EXPECT_TRUE(most->hasPlace);
    EXPECT_FLOAT_EQ(most->z, -5.25f);
}

// Levels the autopilot cannot play say so, with the node to blame when there
// is one.
TEST(Playtest, LevelsTheAutopilotCannotPlay) {
    struct Case {
        const char* file;
        const char* words;
        PlaytestNodePath node;
    };
    const Case cases[] = {
        {"start_in_wall.xml", "the snake starts in the wall at (0.0, 0.0)", {2, 1}},
        {"no_food.xml", "it has no food", {}},
        {"no_room.xml", "no free place for food", {}},
    };
    for (const Case& c : cases) {
        const PlaytestReport r = play(c.file, 1, 5);
        ASSERT_TRUE(r.levelRead) << c.file;
        const auto f = std::find_if(r.findings.begin(), r.findings.end(), [&](const auto& f) {
            return f.text.find(c.words) != std::string::npos;
        });
        ASSERT_NE(f, r.findings.end()) << c.file << ":\n" << allFindings(r);
        EXPECT_TRUE(f->unplayable) << c.file;
        EXPECT_EQ(f->text.rfind("A level the autopilot cannot play", 0), 0u) << f->text;
        EXPECT_EQ(f->node, c.node) << c.file;
    }
    // A level that plays has no such finding.
    const PlaytestReport fine = play("deadly_wall.xml", 1, 5);
    for (const PlaytestFinding& f : fine.findings) EXPECT_FALSE(f.unplayable) << f.text;
}

// A bundled level: food is eaten and timed, the same seeds give the same
// report, and another seed another one.
TEST(Playtest, BundledLevelIsPlayedAndRepeatable) {
    std::ifstream in(std::string(COILQUEST_SOURCE_DIR) + "/Levels/meadow.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    PlaytestOptions options;
    options.runs = 2;
    options.seconds = 40;
    options.goal = 3;
    const PlaytestReport a = runPlaytest("meadow.xml", text, options);
    const PlaytestReport b = runPlaytest("meadow.xml", text, options);
    options.firstSeed = 7;
    const PlaytestReport c = runPlaytest("meadow.xml", text, options);
    ASSERT_TRUE(a.levelRead);
    EXPECT_EQ(a.runs, 2);
    EXPECT_GT(a.foodEaten, 2);
    EXPECT_EQ(a.goalReached, 2) << allFindings(a);
    EXPECT_GT(a.foodMedianSeconds, 0);
    EXPECT_GE(a.foodWorstSeconds, a.foodMedianSeconds);
    EXPECT_EQ(a.foodWalledOff, 0);
    EXPECT_EQ(a.foodSeconds, b.foodSeconds);
    EXPECT_EQ(a.crashes.size(), b.crashes.size());
    EXPECT_NE(a.foodSeconds, c.foodSeconds);
    // The path covers the run: a point every quarter second, in pieces.
    size_t points = 0;
    for (const auto& piece : a.paths) points += piece.size();
    EXPECT_GT(points, 2u * 40 * 4 * 9 / 10);
    EXPECT_EQ(a.foodPlaces.size(), static_cast<size_t>(a.foodPlaced - a.foodNotPlaced));
}

// Cancel ends the play after the step under way; progress goes up to it.
TEST(Playtest, CancelStopsThePlay) {
    std::atomic<bool> cancel{false};
    std::vector<float> told;
    PlaytestOptions options;
    options.runs = 5;
    options.seconds = 30;
    const PlaytestReport r = runPlaytest(
        "deadly_wall.xml", fixture("deadly_wall.xml"), options,
        [&](float done) {
            told.push_back(done);
            if (done >= 0.2f) cancel = true;
        },
        &cancel);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.runs, 1);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 0.4f);
}
