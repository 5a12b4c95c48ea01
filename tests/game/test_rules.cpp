// Game states: starting, crashes, game over, completed levels, keys.
#include <gtest/gtest.h>

#include <cmath>

#include "GameTestSupport.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "TexturesNode.h"

namespace {
// Plays whole games through key presses and time steps alone, on small levels written as fixtures
// and started as a campaign or as training. The tests then compare the game's state, its message,
// the recorded sound cues and the queued events. Reading the events empties the queue, so a bare
// events() call drops whatever came before the part under test. A started level waits paused for
// space; after a crash or a finished level, space chooses what follows, and the end of a game is
// only carried out by the next gameStep.
constexpr int kF2 = 2, kLeft = 100;

// A wall across the snake's way 4 units ahead of its start.
LevelFixture wallAhead() {
    LevelFixture fixture;
    // The snake starts at z = 0 and heads towards negative z. The wall is wide enough that a snake
    // starting at x = 2 runs into it as well.
    fixture.wall(0, -4, 10, 1);
    return fixture;
}
}  // namespace

TEST_F(GameTest, CampaignStartsPausedOnFirstLevel) {
    const struct {
        int levels;
        const char* message;
    } cases[] = {
        {1, "FINAL LEVEL - Press [SPACE] to start!"},
        {3, "Level 1 - Press [SPACE] to start!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        std::vector<std::pair<LevelFixture, int>> levels;
        // Goals rise from 7, so three levels get 7, 8 and 9, and a goal of 7 after the start
        // proves that the first one was loaded.
        for (int i = 0; i < c.levels; ++i) levels.push_back({LevelFixture(), 7 + i});
        writeCampaign(levels);
        // Taken after the campaign is written and before it is started, so that a file left behind
        // by loading a level shows up as a difference.
        const std::set<std::string> written = tree->files();
        ASSERT_EQ(game->campaignList.size(), static_cast<size_t>(c.levels));
        ASSERT_TRUE(game->startGame(true));
        EXPECT_TRUE(game->running);
        EXPECT_TRUE(game->paused);
        EXPECT_TRUE(game->campaign);
        EXPECT_EQ(game->message, c.message);
        EXPECT_EQ(game->lives, 3);
        EXPECT_EQ(game->score, 0);
        EXPECT_EQ(game->levelIndex, 0);
        EXPECT_EQ(game->goal, 7);
        EXPECT_EQ(tree->files(), written);  // no decrypted copy
        // Paused: the snake does not move.
        const Vector3 before = snake().position;
        // Half a second would visibly move a running snake along z, the axis it starts out on.
        game->gameStep(500);
        EXPECT_EQ(snake().position.z, before.z);
    }
}

// The refusal must leave nothing half started: no level loaded, not running, and no event for a
// listener to act on.
TEST_F(GameTest, NewGameWithoutCampaignIsRefused) {
    makeGame();
    EXPECT_FALSE(game->hasCampaign());
    EXPECT_FALSE(game->startGame(true));
    EXPECT_FALSE(game->running);
    EXPECT_EQ(game->levelReader, nullptr);
    EXPECT_TRUE(events().empty());
}

TEST_F(GameTest, TrainingStartsPausedWithItsMessage) {
    startTraining(LevelFixture());
    EXPECT_TRUE(game->running);
    EXPECT_TRUE(game->paused);
    EXPECT_FALSE(game->campaign);
    EXPECT_EQ(game->message, "Press [SPACE] to start!");
    EXPECT_EQ(game->lives, 3);
}

TEST_F(GameTest, CrashTakesLifeAndPoints) {
    const struct {
        int livesBefore;
        const char* message;
        std::vector<Cue> cues;
    } cases[] = {
        {3, "YOU LOSE A LIFE!! - PRESS SPACE TO RESUME", {Cue::Crash}},
        {1, "...GAME OVER", {Cue::Crash, Cue::GameOver}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.livesBefore);
        writeCampaign({{wallAhead(), 5}});
        ASSERT_TRUE(game->startGame(true));
        // Set after startGame, which gives every new game 3 lives and a score of 0 and would
        // overwrite these values.
        game->lives = c.livesBefore;
        game->score = 30;
        game->itemsEaten = 2;
        game->keyPressed(' ');
        ASSERT_FALSE(game->paused);
        sound.clear();
        events();
        ASSERT_TRUE(runUntil([&] { return game->paused; }));
        // The event carries the lives left after the crash: 2 in the first case, 0 in the second.
        EXPECT_EQ(events(), (std::vector<GameEvent>{{GameEventType::Crash, c.livesBefore - 1}}));
        EXPECT_TRUE(game->crashPending);
        EXPECT_EQ(game->lives, c.livesBefore - 1);
        // A crash costs 100 points and the score may go below zero: 30 - 100 = -70.
        EXPECT_EQ(game->score, -70);
        // The items eaten so far no longer count towards the level's goal.
        EXPECT_EQ(game->itemsEaten, 0);
        EXPECT_EQ(game->message, c.message);
        EXPECT_EQ(sound.played, c.cues);
        // Even with no life left the game is still running here; it ends only after the player
        // presses space.
        EXPECT_TRUE(game->running);
        EXPECT_TRUE(game->glide.active);  // pushed back
    }
}

TEST_F(GameTest, SpaceAfterCrashRestartsSnakeAtLevelStart) {
    LevelFixture fixture = wallAhead();
    fixture.startX = 2;
    fixture.length = 9;
    startTraining(fixture);
    game->keyPressed(' ');
    ASSERT_TRUE(runUntil([&] { return game->paused; }));
    // Length and spell are moved away from their starting values, so the checks below can tell a
    // real reset from values that never changed.
    snake().length = 12;
    game->noGrowthSeconds = 4;
    const float crashedZ = snake().position.z;
    game->gameStep(16);  // still paused: nothing moves
    EXPECT_EQ(snake().position.z, crashedZ);
    game->keyPressed(' ');
    // A step of zero time lets the game finish the restart without moving the snake, so its
    // position can be compared with the level's start.
    game->gameStep(0);
    EXPECT_FALSE(game->crashPending);
    EXPECT_FLOAT_EQ(snake().position.x, 2);
    EXPECT_FLOAT_EQ(snake().position.z, 0);
    EXPECT_FLOAT_EQ(snake().length, 9);
    EXPECT_EQ(game->noGrowthSeconds, 0);
    // One life went with the crash; the restart must not take a second one.
    EXPECT_EQ(game->lives, 2);
}

TEST_F(GameTest, LastLifeLostEndsGameAfterSpace) {
    for (bool isCampaign : {true, false}) {
        SCOPED_TRACE(isCampaign);
        // Both passes use the same score file. Without this, the entry saved by the campaign pass
        // would still be there when the training pass checks that none exists.
        std::remove(scores().c_str());
        if (isCampaign) {
            writeCampaign({{wallAhead(), 5}});
            ASSERT_TRUE(game->startGame(true));
        } else {
            // Drops the campaign pass's game, whose high score list already holds an entry, so
            // that training begins with a new one.
            game.reset();
            startTraining(wallAhead());
        }
        game->lives = 1;
        game->keyPressed(' ');
        ASSERT_TRUE(runUntil([&] { return game->paused; }));
        // This read also takes the crash out of the queue, which leaves only the events of the
        // game's end for the comparison below.
        EXPECT_EQ(eventTypes(), std::vector<GameEventType>{GameEventType::Crash});
        game->keyPressed(' ');
        game->gameStep(16);
        EXPECT_FALSE(game->running);
        std::vector<GameEvent> over = {{GameEventType::GameOver}};
        if (isCampaign) over.push_back({GameEventType::HighScoreEntered, 0});
        EXPECT_EQ(events(), over);
        if (isCampaign) {
            ASSERT_EQ(game->highScores.size(), 1u);
            // The crash took 100 points from a score of 0. A negative result still enters the
            // table.
            EXPECT_EQ(game->highScores.front().score, -100);
            EXPECT_EQ(game->highScores.front().playerName(), "ABC");
            // The file is exactly one entry long, with no header, so a change to the size of
            // HighScoreEntry changes the file's layout too.
            EXPECT_EQ(tree->read(scores()).size(), sizeof(HighScoreEntry));
        } else {
            EXPECT_TRUE(game->highScores.empty());
            EXPECT_FALSE(tree->exists(scores()));
        }
        // The level stays loaded, frozen.
        EXPECT_NE(game->levelReader, nullptr);
    }
}

TEST_F(GameTest, CampaignGoesThroughItsLevelsCarryingTheLength) {
    LevelFixture second;
    second.startX = 3;
    // Differs from the 8.5 the snake has after the first level, so the length seen later shows
    // which of the two was used.
    second.length = 8;
    writeCampaign({{LevelFixture(), 1}, {second, 1}});
    ASSERT_TRUE(game->startGame(true));
    game->keyPressed(' ');

    // Puts an item 2.5 units ahead of the snake and runs until the level is done. The game must be
    // unpaused, and the snake still heading along negative z. It returns a bool because gtest's
    // ASSERT macros can't be used in a function that returns a value.
    auto eatOne = [&] {
        Item& item = *normalItems().front();
        const Vector3 ahead = snake().position + Vector3(0, 0, -2.5f);
        item.x = ahead.x;
        item.z = ahead.z;
        return runUntil([&] { return game->levelDone != 0; }, 200);
    };

    sound.clear();
    events();
    ASSERT_TRUE(eatOne());
    EXPECT_EQ(events(), (std::vector<GameEvent>{{GameEventType::LevelCompleted, 0}}));
    EXPECT_EQ(game->message, "Level Completed!");
    EXPECT_EQ(sound.played, (std::vector<Cue>{Cue::NormalItem, Cue::LevelCompleted}));
    // 10 points for the item and 50 for completing the level.
    EXPECT_EQ(game->score, 10 + 50);
    EXPECT_TRUE(game->paused);
    const float grown = snake().length;
    EXPECT_FLOAT_EQ(grown, 8.5f);

    // This press only loads the next level, which waits paused again; a second press is needed to
    // set the snake moving.
    game->keyPressed(' ');  // on to the next level
    EXPECT_EQ(game->levelIndex, 1);
    EXPECT_TRUE(game->paused);
    EXPECT_FALSE(game->levelDone);
    EXPECT_EQ(game->itemsEaten, 0);
    EXPECT_EQ(game->message, "FINAL LEVEL - Press [SPACE] to start!");
    EXPECT_FLOAT_EQ(snake().length, grown);
    // The start position comes from the new level, while length and score come from the old one.
    EXPECT_FLOAT_EQ(snake().position.x, 3);
    EXPECT_EQ(game->score, 60);

    game->keyPressed(' ');
    sound.clear();
    ASSERT_TRUE(eatOne());
    EXPECT_EQ(events(), (std::vector<GameEvent>{{GameEventType::LevelCompleted, 1}}));
    EXPECT_EQ(game->message, "CONGRATULATIONS, YOU SURPASSED ALL STAGES!!");
    // The last level sends the same kind of event as the others, but its own cue replaces
    // LevelCompleted.
    EXPECT_EQ(sound.played, (std::vector<Cue>{Cue::NormalItem, Cue::AllStages}));

    game->keyPressed(' ');  // past the last level: the game ends at the next step
    // The campaign ends by the same route as a lost game: the key leaves no lives, and the next
    // step finds that and ends the game.
    EXPECT_LT(game->lives, 1);
    EXPECT_TRUE(game->running);
    game->gameStep(16);
    EXPECT_FALSE(game->running);
    EXPECT_EQ(events(), (std::vector<GameEvent>{{GameEventType::GameOver},
                                                {GameEventType::HighScoreEntered, 0}}));
    // The first level brought 60 points and the second another 10 + 50.
    EXPECT_EQ(game->highScores.back().score, 120);
}

TEST_F(GameTest, KeysInPlay) {
    startTraining(LevelFixture());
    game->relativeInput = true;

    // Paused: arrows do not steer, F2 and the free-camera keys still work.
    game->specialKeyPressed(kLeft);
    EXPECT_FALSE(snake().turningLeft);
    game->specialKeyPressed(kF2);
    EXPECT_TRUE(game->followCamera);
    // Upper and lower case count alike. Two w presses against one s, and three a presses against
    // two d, leave one press over in each pair, worth 2.5.
    for (char key : {'w', 'W', 'a', 'd', 'D', 'A', 'A', 's'}) game->keyPressed(key);
    EXPECT_FLOAT_EQ(game->pitch, 2.5f);
    EXPECT_FLOAT_EQ(game->yaw, 2.5f);

    game->keyPressed(' ');
    EXPECT_FALSE(game->paused);
    game->specialKeyPressed(kLeft);
    EXPECT_TRUE(snake().turningLeft);

    game->keyPressed(' ');
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(game->message, "[     PAUSED     ]");
    // Only space resumes; another character key leaves the pause in place.
    game->keyPressed('x');
    EXPECT_TRUE(game->paused);
}

TEST_F(GameTest, EndGameUnloadsLevel) {
    startTraining(LevelFixture());
    const unsigned serial = game->levelSerial();
    events();
    // Unlike losing the last life, which keeps the level loaded, this call drops the level and the
    // snake at once.
    game->endGame();
    EXPECT_FALSE(game->running);
    EXPECT_EQ(game->levelReader, nullptr);
    EXPECT_EQ(game->snake, nullptr);
    EXPECT_NE(game->levelSerial(), serial);  // the scene lets go of the level's textures
    EXPECT_TRUE(events().empty());           // the menu shows its main page itself
}

// The spell counts down on the game clock after the rules of each step: in
// paused steps and over time frozen under the menu too; the first step only
// starts the count.
TEST_F(GameTest, NoGrowthCountsDownOnTheGameClock) {
    startTraining(LevelFixture());
    ASSERT_TRUE(game->paused);
    game->noGrowthSeconds = 1.0f;
    // Five seconds pass against a spell of one second, yet nothing is taken off, because this step
    // only starts the count.
    game->gameStep(5000);
    EXPECT_FLOAT_EQ(game->noGrowthSeconds, 1.0f);
    const struct {
        int frozenMs, stepMs;
        float left;
    } steps[] = {
        {0, 400, 0.6f},   // paused
        {250, 50, 0.3f},  // under the menu, then a step
        {0, 5000, 0.0f},  // not below zero
    };
    for (const auto& step : steps) {
        // Moves the clock without running the rules. The next step takes off both times together:
        // 250 + 50 ms bring 0.6 down to 0.3.
        game->advanceClock(step.frozenMs);
        game->gameStep(step.stepMs);
        EXPECT_NEAR(game->noGrowthSeconds, step.left, 1e-4);
    }
    EXPECT_EQ(game->clockMilliseconds(), 5000 + 400 + 250 + 50 + 5000);
}

namespace {

// Rebound keys steer in both input modes; the keys they replaced do not.
TEST(GameKeys, ReboundKeysSteerAndTheOldOnesDoNot) {
    struct Case {
        bool relative;
        GameAction action;
        int newKey;      // KeyBindings' numbering
        bool special;    // the key as GLUT hands it: special or character
        int oldGlutKey;  // the default arrow, no longer bound
        bool turnsLeft;  // what the new key does from heading 0
    };
    const Case cases[] = {
        {true, GameAction::TurnLeft, 'z', false, 100, true},
        {true, GameAction::TurnRight, specialKey(104), true, 102, false},  // PageUp
        {false, GameAction::Left, 'j', false, 100, true},
        {false, GameAction::Right, 'l', false, 102, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keyName(c.newKey));
        // Each case gets a new game with default bindings. Tree and sound are declared first so
        // that they outlive the game using them.
        ScratchTree tree;
        RecordingSoundCues sound;
        Game game(sound, tree.folders);
        tree.write("../Levels/keys.xml", LevelFixture().text());
        ASSERT_TRUE(game.loadLevelFile(tree.path("../Levels/keys.xml").c_str()));
        ASSERT_TRUE(game.startGame(false));
        game.relativeInput = c.relative;
        ASSERT_NE(game.keys.bind(c.action, c.newKey).kind, BindResult::Refused);
        game.keyPressed(' ');  // start
        Snake& snake = *game.snakeBody();
        // The old key goes first: once the new key had set a turning flag, this check could no
        // longer tell which key did it.
        game.specialKeyPressed(c.oldGlutKey);
        EXPECT_FALSE(snake.turningLeft || snake.turningRight) << "the replaced key still steers";
        // Special keys are stored with an offset that keeps them apart from characters; taking it
        // off gives back GLUT's own code, here 104.
        if (c.special)
            game.specialKeyPressed(c.newKey - kSpecialKey);
        else
            game.keyPressed((unsigned char)c.newKey);
        EXPECT_EQ(snake.turningLeft, c.turnsLeft);
        EXPECT_EQ(snake.turningRight, !c.turnsLeft);
    }
}

}  // namespace
