// A versus match: the rules between snakes, rounds and the match, the start
// places derived from a level's one start, and computer snakes playing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>

#include "Autopilot.h"
#include "CSGGroup.h"
#include "GameSettingsNode.h"
#include "GameTestSupport.h"
#include "Item.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "StartPlaces.h"
#include "Versus.h"

namespace {
// Where a snake of a case starts (the match's start places are put aside).
struct Pose {
    float x, z, heading;
    float length = 8;
    float speed = 2;
};

VersusSetup humans(int count, int bestOf = 1, int roundMs = 60000) {
    VersusSetup setup;
    setup.rivals.assign(size_t(count), RivalSetup{false, PilotSkill::Normal});
    setup.bestOf = bestOf;
    setup.roundMs = roundMs;
    return setup;
}

std::vector<VersusEventType> typesOf(const std::vector<VersusEvent>& events) {
    std::vector<VersusEventType> types;
    for (const VersusEvent& e : events) types.push_back(e.type);
    return types;
}

std::string bundledFolder() {
    return std::string(COILQUEST_SOURCE_DIR) + "/Levels";
}

std::vector<std::string> bundledLevels() {
    std::vector<std::string> files;
    for (const std::string folder : {bundledFolder(), bundledFolder() + "/campaign"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

float apartOnFloor(const Vector3& a, const Vector3& b, float w, float h) {
    auto wrap = [](float v, float size) { return v - size * std::round(v / size); };
    return std::hypot(wrap(a.x - b.x, w), wrap(a.z - b.z, h));
}
}  // namespace

class VersusTest : public GameTest {
protected:
    // The match leaves the game's level as it found it: it goes before the game.
    void TearDown() override {
        versus.reset();
        GameTest::TearDown();
    }
    // Loads `fixture` (no food unless it asks) and starts a match of `setup`.
    void startMatch(const LevelFixture& fixture, const VersusSetup& setup) {
        tree->write("../Levels/versus.xml", fixture.text());
        if (!game) makeGame();
        game->skill = 0;
        ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/versus.xml").c_str()));
        versus = std::make_unique<Versus>(*game, setup);
        std::string why;
        ASSERT_TRUE(versus->start(why)) << why;
        events();  // what loading reported
    }
    // Puts the snakes where a case wants them.
    void place(const std::vector<Pose>& poses) {
        for (size_t i = 0; i < poses.size(); ++i) {
            const Pose& p = poses[i];
            versus->snakeOf(int(i)).reset(Vector3(p.x, 0, p.z), p.heading, p.length, p.speed);
        }
    }
    // Steps until `done` or `frames`; true when done.
    bool stepUntil(const std::function<bool()>& done, int frames, int dt = 16) {
        for (int i = 0; i < frames; ++i) {
            versus->step(dt);
            if (done()) return true;
        }
        return false;
    }
    Item* firstItem(int kind) {
        for (const auto& child : game->levelReader->levelGroup->children)
            if (auto* item = dynamic_cast<Item*>(child.get()); item && item->itemType == kind)
                return item;
        return nullptr;
    }

    std::unique_ptr<Versus> versus;
};

// Snakes against snakes: who is out, and who wins the round, for bodies,
// heads and the floor's edges.
TEST_F(VersusTest, SnakeAgainstSnakeRules) {
    const struct {
        const char* name;
        std::vector<Pose> poses;
        std::vector<int> out;  // in the order reported (same frame: by number)
        int roundWinner;
    } cases[] = {
        // Snake 1 lays a body along z = 0 heading +x; snake 0 comes down into it.
        {"head into body", {{-3, 6, 0}, {-7, 0, 270}}, {0}, 1},
        // The same with the numbers swapped: the order of the snakes does not matter.
        {"head into body, other order", {{-7, 0, 270}, {-3, 6, 0}}, {1}, 0},
        // Face to face on one line.
        {"head into head", {{0, 5, 0}, {0, -5, 180}}, {0, 1}, -1},
        // Snake 0 leaves the floor at x = 10 and comes back at x = -10 into the
        // body snake 1 lays along x = -9.
        {"wrap-around into a body", {{4, 3, 270}, {-9, 6, 0}}, {0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture level;
        level.normalItems = 0;
        startMatch(level, humans(2));
        place(c.poses);
        ASSERT_TRUE(stepUntil([&] { return versus->over(); }, 1000));
        std::vector<int> out;
        int roundWinner = -2;
        for (const VersusEvent& e : versus->takeEvents()) {
            if (e.type == VersusEventType::Out) out.push_back(e.rival);
            if (e.type == VersusEventType::RoundOver) roundWinner = e.rival;
        }
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(roundWinner, c.roundWinner);
        EXPECT_EQ(versus->winner(), c.roundWinner);
        versus.reset();
    }
}

// Two heads reach one food in the same frame: the head nearer its centre
// takes it, whatever the snakes' numbers; growth and points go to it alone.
TEST_F(VersusTest, FoodGoesToTheNearerHead) {
    for (int nearer : {0, 1}) {
        SCOPED_TRACE(nearer);
        LevelFixture level;
        level.normalItems = 1;
        startMatch(level, humans(2));
        // Coming from +z and from +x towards the item at the origin; the
        // nearer one 0.1 closer. Steps of 0.4 bring both heads onto it at once.
        const float far = 5.1f, near = 5.0f;
        place({{0, nearer == 0 ? near : far, 0}, {nearer == 1 ? near : far, 0, 90}});
        Item* item = firstItem(ITEM_NORMAL);
        ASSERT_NE(item, nullptr);
        item->x = item->z = 0;
        const float before[2] = {versus->snakeOf(0).length, versus->snakeOf(1).length};
        ASSERT_TRUE(stepUntil([&] { return item->x != 0 || item->z != 0; }, 100, 200));
        // Both heads are on the food's place in the frame it was eaten.
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(versus->snakeOf(i).headHits(0, 0, item->size));
        for (int i = 0; i < 2; ++i) {
            const Rival& r = versus->rivals()[size_t(i)];
            EXPECT_EQ(r.itemsEaten, i == nearer ? 1 : 0);
            EXPECT_EQ(r.score, i == nearer ? 10 : 0);
            EXPECT_FLOAT_EQ(versus->snakeOf(i).length, before[i] + (i == nearer ? 0.5f : 0.0f));
        }
        versus.reset();
    }
}

// Every special item acts on the snake that takes it and on no other.
TEST_F(VersusTest, SpecialItemsActOnTheTaker) {
    const int noGrowth = itemKindIndex(ITEM_NO_GROWTH);
    const struct {
        int kind;
        float amount;
        std::function<void(const Rival& taker, const Rival& other)> check;
    } cases[] = {
        {ITEM_LIFE_EXTRA, 1,
         [](const Rival& t, const Rival& o) {
             EXPECT_EQ(t.spareLives, 1);
             EXPECT_EQ(o.spareLives, 0);
         }},
        {ITEM_NO_GROWTH, 4,
         [&](const Rival& t, const Rival& o) {
             EXPECT_GT(t.effectSeconds[size_t(noGrowth)], 3.5f);
             EXPECT_EQ(o.effectSeconds[size_t(noGrowth)], 0);
         }},
        {ITEM_DECREASE_LENGTH, 2,
         [](const Rival& t, const Rival& o) {
             EXPECT_FLOAT_EQ(t.node->snake.length, 10 - 2);
             EXPECT_FLOAT_EQ(o.node->snake.length, 10);
         }},
        {ITEM_INCREASE_SPEED, 1,
         [](const Rival& t, const Rival& o) {
             EXPECT_FLOAT_EQ(t.node->snake.speed, 3);
             EXPECT_FLOAT_EQ(o.node->snake.speed, 2);
         }},
        {ITEM_DECREASE_SPEED, 0.5f,
         [](const Rival& t, const Rival& o) {
             EXPECT_FLOAT_EQ(t.node->snake.speed, 1.5f);
             EXPECT_FLOAT_EQ(o.node->snake.speed, 2);
         }},
    };
    // A case for every special kind.
    ASSERT_EQ(std::size(cases), specialItemKinds().size());
    for (const auto& c : cases) {
        for (int taker : {0, 1}) {
            SCOPED_TRACE(std::string(findItemKind(c.kind)->name) + " taken by " +
                         std::to_string(taker));
            LevelFixture level;
            level.normalItems = 0;
            // Shown at once and long; on the taker's way, 3 ahead.
            level.item(c.kind, taker == 0 ? -5.0f : 5.0f, 0, 0.01f, 100, c.amount);
            startMatch(level, humans(2));
            place({{-5, 3, 0, 10}, {5, 3, 0, 10}});
            Item* item = firstItem(c.kind);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(stepUntil([&] { return item->visible; }, 10));
            ASSERT_TRUE(stepUntil([&] { return !item->visible; }, 200));
            c.check(versus->rivals()[size_t(taker)], versus->rivals()[size_t(1 - taker)]);
            versus.reset();
        }
    }
}

// An extra life keeps its taker in the round once: it starts again at its
// start place instead of going out.
TEST_F(VersusTest, ASpareLifeBringsTheSnakeBackToItsStart) {
    LevelFixture level;
    level.normalItems = 0;
    level.wall(0, -6, 18, 1);  // across the way of snake 0 (at x = 0)
    startMatch(level, humans(3));
    const StartPlace start = versus->rivals()[0].start;
    place({{0, 0, 0}, {-8, 4, 180}, {8, 4, 180}});
    const_cast<Rival&>(versus->rivals()[0]).spareLives = 1;
    ASSERT_TRUE(stepUntil(
        [&] {
            for (const VersusEvent& e : versus->takeEvents())
                if (e.type == VersusEventType::Respawned && e.rival == 0) return true;
            return false;
        },
        300));
    EXPECT_EQ(versus->rivals()[0].spareLives, 0);
    EXPECT_TRUE(versus->rivals()[0].in);
    EXPECT_FLOAT_EQ(versus->snakeOf(0).position.x, start.position.x);
    EXPECT_FLOAT_EQ(versus->snakeOf(0).position.z, start.position.z);
}

// Rounds on time: the longest snake still in wins; equal lengths, nobody.
// Best of N: the first to win more than half ends the match; otherwise N
// rounds, and the winner has the most rounds, then the higher score.
TEST_F(VersusTest, RoundsAndTheMatch) {
    const struct {
        const char* name;
        int bestOf;
        std::vector<std::vector<float>> lengths;  // per round, per snake
        std::vector<int> roundWinners;
        std::string summary;
    } cases[] = {
        {"the longest wins on time",
         1,
         {{8, 8, 9}},
         {2},
         "versus: rounds=1 winner=3 scores=0,0,100"},
        {"equal longest: no winner",
         1,
         {{9, 8, 9}},
         {-1},
         "versus: rounds=1 winner=0 scores=0,0,0"},
        {"best of 3 decided in two",
         3,
         {{8, 9, 8}, {8, 9, 8}},
         {1, 1},
         "versus: rounds=2 winner=2 scores=0,200,0"},
        {"best of 3 goes the distance",
         3,
         {{9, 8, 8}, {8, 9, 8}, {8, 8, 8}},
         {0, 1, -1},
         "versus: rounds=3 winner=0 scores=100,100,0"},
        {"best of 3, one win among draws",
         3,
         {{8, 8, 8}, {8, 8, 9}, {8, 8, 8}},
         {-1, 2, -1},
         "versus: rounds=3 winner=3 scores=0,0,100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture level;
        level.normalItems = 0;
        startMatch(level, humans(3, c.bestOf, 2000));
        std::vector<int> winners;
        for (const auto& lengths : c.lengths) {
            ASSERT_FALSE(versus->over());
            // Side by side, straight on: nobody crashes before the time is up.
            place({{-6, 0, 0, lengths[0]}, {0, 0, 0, lengths[1]}, {6, 0, 0, lengths[2]}});
            bool roundOver = false;
            ASSERT_TRUE(stepUntil(
                [&] {
                    for (const VersusEvent& e : versus->takeEvents()) {
                        EXPECT_NE(e.type, VersusEventType::Out);
                        if (e.type == VersusEventType::RoundOver) {
                            winners.push_back(e.rival);
                            roundOver = true;
                        }
                    }
                    return roundOver;
                },
                200));
        }
        EXPECT_EQ(winners, c.roundWinners);
        EXPECT_TRUE(versus->over());
        EXPECT_EQ(versus->roundsPlayed(), int(c.lengths.size()));
        EXPECT_EQ(versus->summaryLine(), c.summary);
        versus.reset();
    }
}

// A match refuses what it cannot play, and puts the game's level back as it
// was when it ends.
TEST_F(VersusTest, StartChecksAndTheLevelAfterwards) {
    LevelFixture level;
    const struct {
        VersusSetup setup;
        const char* why;
    } refused[] = {
        {humans(1), "a match has 2 to 4 snakes"},
        {humans(5), "a match has 2 to 4 snakes"},
        {humans(2, 0), "a match has at least one round"},
        {humans(2, 1, 0), "a round needs a time limit"},
    };
    startTraining(level);
    for (const auto& c : refused) {
        Versus v(*game, c.setup);
        std::string why;
        EXPECT_FALSE(v.start(why));
        EXPECT_EQ(why, c.why);
    }
    auto snakesInField = [&] {
        int n = 0;
        for (const auto& child : game->levelReader->levelGroup->children)
            n += dynamic_cast<SnakeNode*>(child.get()) != nullptr;
        return n;
    };
    {
        Versus v(*game, humans(4));
        std::string why;
        ASSERT_TRUE(v.start(why)) << why;
        EXPECT_EQ(snakesInField(), 4);
        for (int i = 0; i < 10; ++i) v.step(16);
    }
    EXPECT_EQ(snakesInField(), 1);
    EXPECT_EQ(game->snakeBody(), &game->snake->snake);

    // A floor too small for two snakes.
    LevelFixture tiny;
    tiny.width = 4;
    tiny.heigth = 4;
    tree->write("../Levels/tiny.xml", tiny.text());
    ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/tiny.xml").c_str()));
    Versus v(*game, humans(2));
    std::string why;
    EXPECT_FALSE(v.start(why));
    EXPECT_EQ(why, "the level has room for 1 snakes, not 2");

    Game unloaded(sound, tree->folders);
    Versus none(unloaded, humans(2));
    EXPECT_FALSE(none.start(why));
    EXPECT_EQ(why, "no level is loaded");
}

// The start places derived from a level's one start: the start itself, then
// turned about the floor's centre, where free.
TEST_F(VersusTest, DerivedStartPlaces) {
    const struct {
        const char* name;
        float x, z, heading;
        std::vector<std::array<float, 4>> walls;  // x, z, width, depth
        int count;
        std::vector<StartPlace> expected;
    } cases[] = {
        {"turned half, a quarter, three quarters",
         5,
         0,
         90,
         {},
         4,
         {{{5, 0, 0}, 90}, {{-5, 0, 0}, 270}, {{0, 0, -5}, 180}, {{0, 0, 5}, 0}}},
        {"a wall on the half turn: the quarter turns first",
         0,
         5,
         0,
         {{0, -4, 2, 2}},
         3,
         {{{0, 0, 5}, 0}, {{5, 0, 0}, 90}, {{-5, 0, 0}, 270}}},
        {"every turn walled: the nearest free places of the grid",
         0,
         5,
         0,
         {{0, -4, 2, 2}, {4, 0, 2, 2}, {-4, 0, 2, 2}},
         2,
         {{{0, 0, 5}, 0}, {{-0.5f, 0, -6.5f}, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture level;
        level.startX = c.x;
        level.startZ = c.z;
        level.heading = c.heading;
        for (const auto& w : c.walls) level.wall(w[0], w[1], w[2], w[3]);
        startTraining(level);
        const LevelReader& r = *game->levelReader;
        const auto places = deriveStartPlaces(*r.gameSettings, *r.levelGroup, 20, 16, c.count);
        ASSERT_EQ(places.size(), c.expected.size());
        for (size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(places[i].position.x, c.expected[i].position.x, 1e-4);
            EXPECT_NEAR(places[i].position.z, c.expected[i].position.z, 1e-4);
            EXPECT_NEAR(places[i].heading, c.expected[i].heading, 1e-3);
        }
    }
}

// Every bundled level gives four free start places, apart from each other,
// the first its own start; and each still reads and plays as one snake's.
TEST_F(VersusTest, EveryBundledLevelHasFourFreeStartPlaces) {
    makeGame();
    const auto levels = bundledLevels();
    ASSERT_GE(levels.size(), 8u);
    for (const std::string& file : levels) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(game->loadLevelFile(file.c_str()));
        const LevelReader& r = *game->levelReader;
        const float w = float(r.floor->Width), h = float(r.floor->Heigth);
        const auto places = deriveStartPlaces(*r.gameSettings, *r.levelGroup, w, h, 4);
        ASSERT_EQ(places.size(), 4u);
        EXPECT_EQ(places[0].position.x, r.gameSettings->snakeInitialPosX);
        EXPECT_EQ(places[0].position.z, r.gameSettings->snakeInitialPosZ);
        const float ownRun = startPlaceRun(places[0], *r.levelGroup, w, h);
        for (size_t i = 0; i < places.size(); ++i) {
            if (i > 0) {
                const float run = startPlaceRun(places[i], *r.levelGroup, w, h);
                EXPECT_GE(run, 0) << i;
                EXPECT_GE(run, std::min(ownRun, kStartClearAhead)) << i;
            }
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(apartOnFloor(places[i].position, places[j].position, w, h),
                          kStartPlacesApart)
                    << i << " " << j;
        }
    }
}

// Four computer snakes, one of each skill and a second Hard, play a match on a
// bundled level unattended; it ends within its rounds' time.
TEST_F(VersusTest, FourComputerSnakesFinishAMatch) {
    makeGame();
    game->quiet = true;
    ASSERT_TRUE(game->loadLevelFile((bundledFolder() + "/meadow.xml").c_str()));
    VersusSetup setup;
    for (PilotSkill skill :
         {PilotSkill::Easy, PilotSkill::Normal, PilotSkill::Hard, PilotSkill::Hard})
        setup.rivals.push_back({true, skill});
    setup.bestOf = 3;
    setup.roundMs = 60000;
    const int dt = 20;
    const long bound = long(setup.bestOf) * (setup.roundMs / dt + 1);
    std::unique_ptr<Versus> match;
    std::string why;
    ASSERT_TRUE(runVersusMatch(*game, setup, dt, bound, match, why)) << why;
    EXPECT_TRUE(match->over());
    EXPECT_GE(match->roundsPlayed(), 2);
    EXPECT_LE(match->roundsPlayed(), 3);
    int ate = 0;
    for (const Rival& r : match->rivals()) ate += r.itemsEaten;
    EXPECT_GT(ate, 0);  // the computer snakes go for food
    const std::string line = match->summaryLine();
    EXPECT_EQ(line.rfind("versus: rounds=", 0), 0u) << line;
}

// A computer snake sees its rivals: a rival's body across its way, and the
// way just ahead of a rival's head (the farther the higher the skill), end
// its free way; without rivals the same way is free.
TEST(VersusAutopilot, RivalBodiesAndHeadsAreHazards) {
    CSGGroup field;
    auto clearWith = [&](const Snake& me, const Snake* rival, PilotSkill skill) {
        Autopilot pilot;
        if (rival) pilot.setRivals({rival}, skill);
        pilot.choose(me, field, 40, 40, 16);
        return pilot.clearDistance(me, Turn::None, Autopilot::kSafeDistance);
    };
    // A body along z = 0 from x = -6 to about -1; a snake 3 away heading into it.
    Snake body(Vector3(-6, 0, 0), 270, 90, 8, 2);
    for (int i = 0; i < 150; ++i) body.advance(16);
    const Snake towardsBody(Vector3(-3.5f, 0, 3), 0, 90, 8, 2);
    EXPECT_EQ(clearWith(towardsBody, nullptr, PilotSkill::Hard), Autopilot::kSafeDistance);
    EXPECT_LT(clearWith(towardsBody, &body, PilotSkill::Easy), 3.0f);

    // Two heads 8 apart on one line, face to face.
    const Snake me(Vector3(-4, 0, 10), 270, 90, 8, 2);
    const Snake head(Vector3(4, 0, 10), 90, 90, 8, 2);
    const float easy = clearWith(me, &head, PilotSkill::Easy);
    const float normal = clearWith(me, &head, PilotSkill::Normal);
    const float hard = clearWith(me, &head, PilotSkill::Hard);
    EXPECT_EQ(clearWith(me, nullptr, PilotSkill::Hard), Autopilot::kSafeDistance);
    EXPECT_LT(easy, Autopilot::kSafeDistance);
    EXPECT_LT(normal, easy);
    EXPECT_LT(hard, normal);
}
