// Normal and special items in play, their placement and the level pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "GameTestSupport.h"
#include "Item.h"
#include "ItemEffects.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "TexturesNode.h"

namespace {
// With the snake at the origin heading 0 (towards -z), a point its head
// touches, one under its body only, and one far from both.
constexpr float kAtHeadZ = -1.5f;
// Heading 0 points the head towards -z, so the body trails towards +z and a small positive z lies
// under it.
constexpr float kUnderBodyZ = 0.8f;

// Distance in the floor plane from a point to an axis-aligned rectangle.
float distanceToRect(float x, float z, float cx, float cz, float width, float depth) {
    // Zero while x lies within the rectangle's span, so a point inside gets distance 0 and fails a
    // check for more than the ball's radius. For a rectangle 2 wide at 0, x = 3 gives 3 - 1 = 2.
    const float dx = std::max(0.0f, std::fabs(x - cx) - width / 2);
    const float dz = std::max(0.0f, std::fabs(z - cz) - depth / 2);
    return std::hypot(dx, dz);
}

// Looks at the group's direct children only and keeps their order, so front() is the first special
// item of the fixture. The pointers are borrowed: they hold only while the group keeps its nodes,
// so they are fetched again after each new level.
std::vector<Item*> specialItems(CSGGroup& group) {
    std::vector<Item*> items;
    for (const auto& child : group.children)
        if (auto* item = dynamic_cast<Item*>(child.get()); item && item->isSpecial())
            items.push_back(item);
    return items;
}
}  // namespace

TEST_F(GameTest, EatingNormalItem) {
    // Growth and points depend on the skill the game starts with. The last row is worth 30 points
    // although its growth is 0, because a running no-growth spell stops the length and nothing
    // else.
    const struct {
        bool campaign;
        int skill;
        float noGrowth;
        float growth;
        int points;
    } cases[] = {
        {false, 0, 0, 0.5f, 10},
        {true, 1, 0, 0.8f, 15},
        {true, 3, 2.5f, 0, 30},  // a no-growth spell: points and count, no length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        if (c.campaign) {
            writeCampaign({{LevelFixture(), 5}});
            game->skill = c.skill;
            ASSERT_TRUE(game->startGame(true));
        } else {
            makeGame();
            game->skill = c.skill;
            startTraining(LevelFixture());
        }
        // Set by hand after the start, so the spell is running without a special item having been
        // eaten first.
        game->noGrowthSeconds = c.noGrowth;
        Item& item = *normalItems().front();
        item.x = 0;
        item.z = kAtHeadZ;
        // Cues from starting the level are dropped, so the exact comparison below sees only what
        // this one pass plays.
        sound.clear();
        EXPECT_FALSE(game->updateLevelNodes(field()));
        EXPECT_EQ(sound.played, std::vector<Cue>{Cue::NormalItem});
        // The snake starts 8 long: the first row ends at 8.5, the second at 8.8 and the no-growth
        // row at 8.
        EXPECT_FLOAT_EQ(snake().length, 8 + c.growth);
        EXPECT_EQ(game->score, c.points);
        // Training scores points but does not count towards a goal, so itemsEaten stays 0 there.
        EXPECT_EQ(game->itemsEaten, c.campaign ? 1 : 0);
        // The item turns up elsewhere at once, at a free place.
        EXPECT_FALSE(item.x == 0 && item.z == kAtHeadZ);
        // The item is itself a child of the field, so the test for a free place must leave out the
        // item it is asked about; otherwise it would find the item on its own spot and report a
        // block.
        EXPECT_FALSE(game->isPlacementBlocked(field(), item));
    }
}

TEST_F(GameTest, OnlyFirstOfTwoTouchedItemsIsEatenPerFrame) {
    LevelFixture fixture;
    fixture.normalItems = 2;
    startTraining(fixture);
    // Both balls lie on the same point under the head, so the pass could take either; the checks
    // below tell one meal from two.
    for (Item* item : normalItems()) {
        item->x = 0;
        item->z = kAtHeadZ;
    }
    game->updateLevelNodes(field());
    // Two meals would give 20. The second item keeps its exact z, which shows that it was not
    // placed anew.
    EXPECT_EQ(game->score, 10);
    EXPECT_EQ(normalItems()[1]->z, kAtHeadZ);
}

// Both rounds eat two items. Goal 2 is met by the second one, while goal 0 means that no count
// completes the level.
TEST_F(GameTest, GoalReachedCompletesLevelButGoalZeroNever) {
    for (int goal : {2, 0}) {
        SCOPED_TRACE(goal);
        writeCampaign({{LevelFixture(), goal}, {LevelFixture(), 3}});
        ASSERT_TRUE(game->startGame(true));
        for (int i = 0; i < 2; ++i) {
            // Eating moves the item elsewhere, so it has to be put back under the head in each
            // round.
            Item& item = *normalItems().front();
            item.x = 0;
            item.z = kAtHeadZ;
            game->updateLevelNodes(field());
        }
        EXPECT_EQ(game->itemsEaten, 2);
        EXPECT_EQ(game->levelDone != 0, goal == 2);
        // Two items at 10 points make 20, and completing the level adds 50, which gives 70. With
        // goal 0 the bonus must not appear.
        EXPECT_EQ(game->score, goal == 2 ? 20 + 50 : 20);
    }
}

TEST_F(GameTest, SpecialItemsStartHiddenWithinHalfTheirRespawnTime) {
    LevelFixture fixture;
    // Codes run through five consecutive kinds from ITEM_LIFE_EXTRA, and the sixth item repeats
    // the first. The x values go from -8 to 7 in steps of 3, which keeps the items apart on one
    // row.
    for (int i = 0; i < 6; ++i) fixture.item(ITEM_LIFE_EXTRA + i % 5, -8 + 3 * i, 6, 40);
    startTraining(fixture);
    const std::vector<Item*> items = specialItems(field());
    ASSERT_EQ(items.size(), 6u);
    for (Item* item : items) {
        EXPECT_FALSE(item->visible);
        // A hidden item is due once its respawn time has passed since hideTime. With 40 s, a start
        // value between -20 and 0 makes it due between 20 s and 40 s on the clock, so items of one
        // level need not turn up together.
        EXPECT_LE(item->hideTime, 0);
        EXPECT_GE(item->hideTime, -20);
    }
}

TEST_F(GameTest, SpecialItemTimers) {
    // Each row gives the item's state before one pass and the state expected after it. The clock
    // is in milliseconds, appearTime and hideTime are in seconds. Hidden since 0 with a respawn
    // time of 20, the item is due at 21 s and gets appearTime 21. If the snake covers its place it
    // stays hidden and hideTime becomes 21, so it waits a whole respawn time again.
    const struct {
        const char* name;
        float z;  // where the item lies
        bool visible;
        float appear, hide;
        int now;  // ms
        bool visibleAfter;
        float appearAfter, hideAfter;
        std::vector<Cue> cues;
    } cases[] = {
        {"hidden, not due", 5, false, 0, 0, 10000, false, 0, 0, {}},
        {"hidden, due, free", 5, false, 0, 0, 21000, true, 21, 0, {Cue::SpecialArrives}},
        {"hidden, due, under the body", kUnderBodyZ, false, 0, 0, 21000, false, 0, 21, {}},
        {"hidden, due, under the head", kAtHeadZ, false, 0, 0, 21000, false, 0, 21, {}},
        {"visible, time to live over", 5, true, 10, 0, 16000, false, 10, 16, {}},
        {"visible, time to live left", 5, true, 10, 0, 14000, true, 10, 0, {}},
        {"visible, picked", kAtHeadZ, true, 10, 0, 12000, false, 10, 12, {Cue::SpecialEaten}},
    };
    LevelFixture fixture;
    // The last three numbers are 20 s hidden, 5 s visible and an amount of 1. Visible since 10 s,
    // the item is still there at 14 s and gone at 16 s.
    fixture.item(ITEM_LIFE_EXTRA, 0, 5, 20, 5, 1);
    startTraining(fixture);
    Item& item = *specialItems(field()).front();
    // One item and one game serve all rows, so the place, flag, times, clock and lives that a row
    // depends on are set anew each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A normal item under the head would be eaten in the same pass and add a cue of its own to
        // the list.
        for (Item* normal : normalItems()) normal->x = 9;  // out of the way
        item.z = c.z;
        item.visible = c.visible;
        item.appearTime = c.appear;
        item.hideTime = c.hide;
        // advanceClock takes a difference, and the rows are not in time order: going from 21000 to
        // 16000 passes -5000 and turns the clock back.
        game->advanceClock(c.now - game->clockMilliseconds());
        game->lives = 3;
        sound.clear();
        EXPECT_FALSE(game->updateLevelNodes(field()));
        EXPECT_EQ(item.visible, c.visibleAfter);
        EXPECT_FLOAT_EQ(item.appearTime, c.appearAfter);
        EXPECT_FLOAT_EQ(item.hideTime, c.hideAfter);
        EXPECT_EQ(sound.played, c.cues);
        // Only the row that plays SpecialEaten gains the amount of 1. An item that runs out of
        // time disappears without a cue and without its effect.
        EXPECT_EQ(game->lives, c.cues == std::vector<Cue>{Cue::SpecialEaten} ? 4 : 3);
    }
}

// The timers run on the game clock: paused steps and time frozen under the
// menu count, but only an unpaused step looks at the items.
TEST_F(GameTest, SpecialItemComesAndGoesOnTheGameClock) {
    LevelFixture fixture;
    fixture.item(ITEM_LIFE_EXTRA, 8, 6, 2, 1, 1);  // back after 2 s, stays 1 s
    startTraining(fixture);
    for (Item* normal : normalItems()) normal->x = -9;
    Item& item = *specialItems(field()).front();
    // Replaces the start value, which may lie up to half the respawn time before 0, so that the
    // item is due at exactly 2 s.
    item.hideTime = 0;
    ASSERT_EQ(game->clockMilliseconds(), 0);

    // The condition is never true, so all 200 steps of 15 ms run and the clock reaches 3000 ms.
    // The item was due at 2 s but stays hidden, since paused steps do not look at it.
    runUntil([] { return false; }, 200, 15);  // 3 s paused
    EXPECT_FALSE(item.visible);
    game->keyPressed(' ');
    sound.clear();
    // The first unpaused step brings the clock to 3016 ms and shows the item. appearTime is the
    // moment it was shown, 3.016, not the moment it was due.
    game->gameStep(16);
    EXPECT_TRUE(item.visible);
    EXPECT_FLOAT_EQ(item.appearTime, 3.016f);
    EXPECT_EQ(sound.played, std::vector<Cue>{Cue::SpecialArrives});

    // 3016 + 990 + 16 = 4022 ms. The item has then been out for 1.006 s, just over its 1 s, so the
    // next step hides it and stores 4.022.
    game->advanceClock(990);  // under the menu: the item's time runs out
    game->gameStep(16);
    EXPECT_FALSE(item.visible);
    EXPECT_FLOAT_EQ(item.hideTime, 4.022f);
}

TEST_F(GameTest, SpecialItemEffects) {
    // before sets the value the effect works on, and check tests the result after one pass. The
    // limits apply to the result: 9 - 5 would be 4 but stops at minimumLength, 1.5 - 1 stops at 1,
    // and a snake already at 10 comes down to 7 when it eats the faster item.
    const struct {
        const char* name;
        int type;
        float amount;
        std::function<void(Game&, Snake&)> before;
        std::function<void(const Game&, const Snake&)> check;
    } cases[] = {
        {"extra life", ITEM_LIFE_EXTRA, 1, [](Game& g, Snake&) { g.lives = 7; },
         [](const Game& g, const Snake&) { EXPECT_EQ(g.lives, 8); }},
        {"no growth replaces time left", ITEM_NO_GROWTH, 10,
         [](Game& g, Snake&) { g.noGrowthSeconds = 3; },
         [](const Game& g, const Snake&) { EXPECT_FLOAT_EQ(g.noGrowthSeconds, 10); }},
        {"shorter", ITEM_DECREASE_LENGTH, 1, [](Game&, Snake& s) { s.length = 9; },
         [](const Game&, const Snake& s) { EXPECT_FLOAT_EQ(s.length, 8); }},
        {"shorter, not below the minimum", ITEM_DECREASE_LENGTH, 5,
         [](Game&, Snake& s) { s.length = 9; },
         [](const Game& g, const Snake& s) { EXPECT_FLOAT_EQ(s.length, g.minimumLength); }},
        {"faster, at most 7", ITEM_INCREASE_SPEED, 0.5f, [](Game&, Snake& s) { s.speed = 10; },
         [](const Game&, const Snake& s) { EXPECT_FLOAT_EQ(s.speed, 7); }},
        {"faster", ITEM_INCREASE_SPEED, 0.5f, [](Game&, Snake& s) { s.speed = 3; },
         [](const Game&, const Snake& s) { EXPECT_FLOAT_EQ(s.speed, 3.5f); }},
        {"slower", ITEM_DECREASE_SPEED, 1, [](Game&, Snake& s) { s.speed = 10; },
         [](const Game&, const Snake& s) { EXPECT_FLOAT_EQ(s.speed, 9); }},
        {"slower, at least 1", ITEM_DECREASE_SPEED, 1, [](Game&, Snake& s) { s.speed = 1.5f; },
         [](const Game&, const Snake& s) { EXPECT_FLOAT_EQ(s.speed, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture fixture;
        fixture.item(c.type, 0, kAtHeadZ, 20, 5, c.amount);
        // Drops the game of the row before, so its lives, spells and speed cannot leak into this
        // one.
        game.reset();
        startTraining(fixture);
        for (Item* normal : normalItems()) normal->x = 9;
        Item& item = *specialItems(field()).front();
        // Shown by hand instead of waiting out the respawn time. With appearTime 0 on a clock that
        // has just started, its 5 s are not over, so the pass eats it rather than hiding it.
        item.visible = true;
        item.appearTime = 0;
        // Runs after the level has started, because the start sets the snake's length and speed
        // itself.
        c.before(*game, snake());
        EXPECT_FALSE(game->updateLevelNodes(field()));
        EXPECT_FALSE(item.visible);
        c.check(*game, snake());
    }
}

// Every special kind of the item table has an effect, and eating one does
// it: something of the game or the snake changes (the cases above say
// what). A timed kind's effect runs its Amount in seconds and counts down
// on the game clock to nothing.
TEST_F(GameTest, EverySpecialItemKindHasItsEffect) {
    // Goes through the item table rather than a list kept here, so a kind added to the table
    // without an effect makes this test fail.
    for (const ItemKind& kind : specialItemKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(hasItemEffect(kind.id));
        LevelFixture fixture;
        fixture.item(kind.id, 0, kAtHeadZ, 20, 5, 1);
        game.reset();
        startTraining(fixture);
        for (Item* normal : normalItems()) normal->x = 9;
        Item& item = *specialItems(field()).front();
        item.visible = true;
        item.appearTime = 0;
        // Values with room on both sides: with an amount of 1, a change of length or speed is not
        // swallowed by a limit and shows up in the comparison.
        snake().length = 9;
        snake().speed = 3;
        // Gathers the spell times, lives, length and speed into one vector, so a single comparison
        // notices a change in whichever of them the kind touches. It reads the game anew at each
        // call.
        const auto state = [&] {
            std::vector<float> s = game->effectSeconds;
            s.insert(s.end(), {float(game->lives), snake().length, snake().speed});
            return s;
        };
        const std::vector<float> before = state();
        EXPECT_FALSE(game->updateLevelNodes(field()));
        EXPECT_FALSE(item.visible);
        EXPECT_NE(state(), before);
        if (kind.timed) {
            EXPECT_FLOAT_EQ(game->effectSecondsOf(kind.id), 1);
            // Pausing keeps the snake still while the spell runs down, since paused steps count on
            // the game clock as well.
            game->paused = true;
            game->gameStep(16);  // starts the count
            game->gameStep(600);
            // The 16 ms step only sets the starting point, so 1 - 0.6 leaves 0.4 and not 0.384.
            EXPECT_NEAR(game->effectSecondsOf(kind.id), 0.4f, 1e-4);
            game->gameStep(600);
            // Another 0.6 s would take 0.4 below zero. The time must stop at exactly 0, hence the
            // exact comparison.
            EXPECT_EQ(game->effectSecondsOf(kind.id), 0);
        }
    }
    EXPECT_FALSE(hasItemEffect(ITEM_NORMAL));
}

// An item type the game does not know, including the codes of other node
// kinds (the wall's 3, the group's 1, the snake's 4), is an inert item.
TEST_F(GameTest, UnknownItemCodesAreIgnored) {
    for (int code : {24, 1, 2, 3, 4, 256, -7}) {
        SCOPED_TRACE(code);
        LevelFixture fixture;
        // Lies right under the head with both times 0 and an amount of 3, so an effect or a timer
        // acting on it would show.
        fixture.item(code, 0, kAtHeadZ, 0, 0, 3);
        startTraining(fixture);
        for (Item* normal : normalItems()) normal->x = 9;
        Item* odd = nullptr;
        // Searched by its code, as specialItems() returns only what isSpecial() accepts.
        for (const auto& child : field().children)
            if (auto* item = dynamic_cast<Item*>(child.get()); item && item->itemType == code)
                odd = item;
        ASSERT_NE(odd, nullptr);
        // The node's kind and the item's code are separate numbers: code 3 must not turn the item
        // into a wall.
        EXPECT_EQ(odd->getType(), NODE_ITEM);
        game->lives = 3;
        sound.played.clear();
        // 100 s pass, far more than its times of 0, so a timer that handled this item would have
        // to act in the next pass.
        game->advanceClock(100000);
        EXPECT_FALSE(game->updateLevelNodes(field()));
        EXPECT_TRUE(sound.played.empty());
        EXPECT_EQ(game->lives, 3);
        EXPECT_FLOAT_EQ(snake().length, 8);
        // Nor does it keep a normal item off its place.
        odd->x = 5;
        odd->z = 5;
        // The probe is not part of the field. It sits exactly on the odd item, which would block
        // it if that item counted.
        Item probe;
        probe.x = 5;
        probe.z = 5;
        EXPECT_FALSE(game->isPlacementBlocked(field(), probe));
    }
}

TEST_F(GameTest, PlacementAvoidsWallsSnakeAndItems) {
    LevelFixture fixture;
    fixture.normalItems = 4;
    // Each wall is given by centre x, centre z, width and depth, the same order as in the table
    // checked below.
    fixture.wall(-6, 0, 2, 12).wall(6, 3, 6, 1).wall(0, 6, 18, 1);
    fixture.item(ITEM_NO_GROWTH, 3, -4);
    startTraining(fixture);
    snake().turnLeft();
    snake().advance(800);  // a body with an arc and a straight piece
    const Snake& s = snake();
    // Places are drawn anew each time, so the rules are checked on many of them. The four items
    // take turns, which means that each is placed among neighbours that have moved since its last
    // turn.
    for (int round = 0; round < 300; ++round) {
        Item& item = *normalItems()[round % 4];
        ASSERT_TRUE(game->placeNormalItem(item));
        SCOPED_TRACE(testing::Message() << "at " << item.x << ", " << item.z);
        EXPECT_LE(std::fabs(item.x), 10);
        EXPECT_LE(std::fabs(item.z), 8);
        // Axis-aligned walls: the two-axis test is a square-cornered band.
        const float walls[3][4] = {{-6, 0, 2, 12}, {6, 3, 6, 1}, {0, 6, 18, 1}};
        // A place is wrong only when it is too near on both axes. For the first wall, 2 wide at x
        // = -6, that is x from -7.5 to -4.5 together with z from -6.5 to 6.5.
        for (const auto& w : walls)
            EXPECT_FALSE(std::fabs(item.x - w[0]) <= w[2] / 2 + 0.5f &&
                         std::fabs(item.z - w[1]) <= w[3] / 2 + 0.5f);
        for (const auto& child : field().children) {
            auto* other = dynamic_cast<Item*>(child.get());
            if (!other || other == &item) continue;
            // Two balls of radius 0.5 just touch at 1.0. The special item counts too, although it
            // starts hidden, so that it does not appear on top of a normal one.
            EXPECT_GE(std::hypot(other->x - item.x, other->z - item.z), 1.0f);
        }
        EXPECT_FALSE(s.headHits(item.x, item.z, item.size));
        EXPECT_FALSE(s.bodyOverlapsCircle(item.x, item.z, item.size));
    }
}

TEST_F(GameTest, PlacementPutsTheWholeBallOnTheFloorAndOutOfWalls) {
    // A wall across the floor's middle and one along its right edge; the
    // snake starts off the floor, out of the way.
    const struct {
        int width, heigth;
        float size;
    } cases[] = {
        {20, 16, 0.5f}, {7, 5, 0.5f}, {30, 4, 0.5f}, {20, 16, 1.5f},
        {9, 9, 2.0f},   {5, 5, 0.1f}, {1, 1, 0.75f},  // a floor narrower than the ball: the ball in
                                                      // the middle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.heigth << ", size " << c.size);
        LevelFixture fixture;
        fixture.width = c.width;
        fixture.heigth = c.heigth;
        fixture.startZ = 100;
        // Centres a wall 0.5 wide so that its outer side lies on the floor's edge: a width of 20
        // gives 9.75, which covers 9.5 to 10.
        const float wallX = c.width / 2.0f - 0.25f;
        fixture.wall(0, 0, c.width / 4.0f, 0.5f).wall(wallX, 0, 0.5f, c.heigth / 2.0f);
        game.reset();
        startTraining(fixture);
        Item& item = *normalItems().front();
        // The size changes after the level has started, so only the placements below work with it.
        item.size = c.size;
        const float halfW = c.width / 2.0f, halfH = c.heigth / 2.0f;
        // The floor must hold the ball's diameter both ways. 1 x 1 with size 0.75 would need 1.5
        // and does not; 9 x 9 with size 2 needs 4 and does.
        const bool fits = c.width >= 2 * c.size && c.heigth >= 2 * c.size;
        for (int round = 0; round < 200; ++round) {
            const bool placed = game->placeNormalItem(item);
            SCOPED_TRACE(testing::Message() << "at " << item.x << ", " << item.z);
            if (fits) {
                // The small margin allows for float rounding when the ball lies right at the edge.
                EXPECT_LE(std::fabs(item.x) + c.size, halfW + 1e-4f);
                EXPECT_LE(std::fabs(item.z) + c.size, halfH + 1e-4f);
            } else {
                EXPECT_FLOAT_EQ(item.x, 0);
                EXPECT_FLOAT_EQ(item.z, 0);
            }
            // A crowded floor may have no free place. The item must still lie on the floor then,
            // but it may overlap a wall, so the wall checks apply only to a success.
            if (!placed) continue;
            EXPECT_GT(distanceToRect(item.x, item.z, 0, 0, c.width / 4.0f, 0.5f), c.size);
            // halfH serves as the wall's depth here, since that wall is half as deep as the floor.
            EXPECT_GT(distanceToRect(item.x, item.z, wallX, 0, 0.5f, halfH), c.size);
        }
    }
}

TEST_F(GameTest, PlacementLeavesASnakesWidthBesideWallsWhereThereIsRoom) {
    struct Rect {
        float x, z, width, depth;
    };
    const struct {
        // roomSomewhere tells whether the wider gap can be had at all. On the 4 x 4 floor a ball
        // of size 0.5 keeps its centre within 1.5 of the middle, so even a corner is only hypot(1,
        // 1), about 1.41, from the post, short of the 1.5 needed.
        const char* name;
        int width, heigth;
        std::vector<Rect> walls;
        bool roomSomewhere;
    } cases[] = {
        // A head's diameter (1.0) is kept between the ball and every wall.
        {"open field", 20, 16, {{0, 0, 6, 1}, {-6, 4, 1, 6}, {9.5f, 0, 1, 16}}, true},
        // A 4 x 4 floor around a post: nowhere a snake's width beside it, so
        // the food lies where it is merely free.
        {"cramped floor", 4, 4, {{0, 0, 1, 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture fixture;
        fixture.width = c.width;
        fixture.heigth = c.heigth;
        fixture.startZ = 100;
        for (const Rect& r : c.walls) fixture.wall(r.x, r.z, r.width, r.depth);
        game.reset();
        startTraining(fixture);
        Item& item = *normalItems().front();
        bool cramped = false;
        for (int round = 0; round < 200; ++round) {
            // Lack of the wider gap is no failure: the call still succeeds with a place that is
            // merely free.
            ASSERT_TRUE(game->placeNormalItem(item));
            SCOPED_TRACE(testing::Message() << "at " << item.x << ", " << item.z);
            EXPECT_FALSE(game->isPlacementBlocked(field(), item));
            float nearest = 1e9f;
            for (const Rect& r : c.walls)
                nearest =
                    std::min(nearest, distanceToRect(item.x, item.z, r.x, r.z, r.width, r.depth));
            EXPECT_GT(nearest, item.size);  // never in a wall
            if (c.roomSomewhere) {
                EXPECT_GT(nearest, item.size + 1.0f);
            }
            cramped = cramped || nearest <= item.size + 1.0f;
        }
        // The open field must never give a tight place in 200 rounds, and the cramped floor must
        // give at least one.
        EXPECT_EQ(cramped, !c.roomSomewhere);
    }
}

TEST_F(GameTest, PlacementGivesUpWhenNoPlaceIsFree) {
    LevelFixture fixture;
    fixture.width = 4;
    fixture.heigth = 4;
    fixture.startZ = 30;  // the snake starts off the covered floor
    // The wall reaches 5 from the middle and the floor only 2, so each possible place is blocked.
    fixture.wall(0, 0, 10, 10);
    startTraining(fixture);
    Item& item = *normalItems().front();
    // The search has to end and report failure instead of looping on. The item is still left
    // within the floor's bounds.
    EXPECT_FALSE(game->placeNormalItem(item));
    EXPECT_LE(std::fabs(item.x), 2);
    EXPECT_LE(std::fabs(item.z), 2);
}
