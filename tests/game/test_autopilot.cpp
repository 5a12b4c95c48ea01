// The autopilot plays small levels without crashing and eats what it finds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameTestSupport.h"
#include "Snake.h"

TEST_F(GameTest, AutopilotEatsAndKeepsClearOfWallsBodyAndEdges) {
    const struct {
        const char* name;
        LevelFixture fixture;
    } cases[] = {
        // A wall straight ahead of the start.
        {"wall ahead", LevelFixture().wall(0, -4, 12, 1)},
        // Straight on across the near edge lies a wall just inside the far one.
        {"wall beyond the edge", LevelFixture().wall(0, 7.5f, 6, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture fixture = c.fixture;
        fixture.startZ = 2;
        fixture.normalItems = 2;
        fixture.velocity = 3;
        game.reset();
        std::srand(1);  // the same item places whatever ran before
        startTraining(fixture);
        game->autopilot = true;
        runUntil([] { return false; }, 60 * 1000 / 16);  // a minute of play
        EXPECT_EQ(game->lives, 3);
        EXPECT_GT(game->score, 0);  // it found food
        EXPECT_GT(snake().length, 8);
    }
}

TEST_F(GameTest, AutopilotStartsAndResumesButLeavesPauseByHand) {
    startTraining(LevelFixture());
    game->autopilot = true;
    runUntil([&] { return !game->paused; }, 200);
    EXPECT_FALSE(game->paused);
    game->keyPressed(' ');
    ASSERT_EQ(game->message, "[     PAUSED     ]");
    runUntil([] { return false; }, 200);
    EXPECT_TRUE(game->paused);
}
