// A level that follows its file: the watch on the file's folder, and the
// reload that keeps the snake where it is or starts the level again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ForEachNode.h"
#include "GameTestSupport.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "LevelWatch.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "Wall.h"

namespace {

// Owns a folder of its own under the system's temporary directory and deletes it with its contents
// when it goes out of scope. Declared before the watch in a test, it outlives the watch on it.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X characters in place, so the name has to be a writable buffer.
        // It returns a pointer into that buffer, which path copies before name is gone.
        std::string name = (std::filesystem::temp_directory_path() / "cq_watch_XXXXXX").string();
        path = mkdtemp(name.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the save is complete when
        // write returns. An existing file is emptied and rewritten in place, not replaced by a new
        // one.
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string path;
};

}  // namespace

TEST(LevelWatchTest, SeesSavesOfItsFileWrittenInPlaceOrRenamedOverIt) {
    ScratchFolder folder;
    folder.write("level.xml", "one");
    const std::string path = folder.file("level.xml");
    // Each row does one thing to the folder and says whether it counts as a save of level.xml. The
    // rows share one watch, so a notice left over from one row would spoil the next.
    const struct {
        const char* what;
        std::function<void()> act;
        bool saved;
    } cases[] = {
        {"nothing", [] {}, false},
        {"written in place", [&] { folder.write("level.xml", "two"); }, true},
        {"written beside and renamed over it (an atomic save)",
         [&] {
             // Writing the temporary file concerns another name and does not count by itself; the
             // rename onto level.xml makes it a save.
             folder.write(".level.xml.tmp", "three");
             std::rename(folder.file(".level.xml.tmp").c_str(), path.c_str());
         },
         true},
        {"another file of the folder written", [&] { folder.write("other.xml", "x"); }, false},
        {"another file renamed",
         [&] {
             folder.write("a.xml", "x");
             std::rename(folder.file("a.xml").c_str(), folder.file("b.xml").c_str());
         },
         false},
        {"only read", [&] { std::ifstream(path).get(); }, false},
    };
    // Created after the first write, so that write must not be reported: the row that does nothing
    // expects no save.
    LevelWatch watch(path);
    ASSERT_TRUE(watch.watching()) << watch.error();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // Asked right after the action without waiting, so a save has to be visible to the very
        // next call.
        EXPECT_EQ(watch.saved(), c.saved);
        EXPECT_FALSE(watch.saved());  // a save is told once
    }
    // Several saves before a look count as one.
    folder.write("level.xml", "four");
    folder.write("level.xml", "five");
    EXPECT_TRUE(watch.saved());
    EXPECT_FALSE(watch.saved());
}

TEST(LevelWatchTest, AFolderThatCannotBeWatchedSaysWhy) {
    LevelWatch watch("/no/such/folder/level.xml");
    EXPECT_FALSE(watch.watching());
    EXPECT_NE(watch.error().find("/no/such/folder"), std::string::npos) << watch.error();
    // A watch that failed to start can still be asked; it reports no saves, so callers need no
    // special case.
    EXPECT_FALSE(watch.saved());
    std::string text, error;
    EXPECT_FALSE(readLevelFileText("/no/such/folder/level.xml", text, error));
    EXPECT_FALSE(error.empty());
}

// Brings each test to the same point: a running game whose snake has gone straight on from the
// start, with its head position and direction stored for placing walls relative to it.
class LevelReloadTest : public GameTest {
protected:
    // A training game on a 20 x 16 floor whose snake has moved away from its
    // start at (0, 0); `ahead` is the way it goes.
    void SetUp() override {
        // The base set-up comes first, since startTraining works with what it prepares.
        GameTest::SetUp();
        base.velocity = 4;
        base.normalItems = 2;
        startTraining(base);
        game->paused = false;
        // 100 steps of 16 ms, or 1.6 s on the game clock, take the snake away from its start.
        for (int i = 0; i < 100; ++i) game->gameStep(16);
        ASSERT_TRUE(game->running && !game->paused);
        head = snake().position;
        const float moved = std::hypot(head.x, head.z);
        // Kept and restarted snakes can be told apart only if the head is well away from the
        // start. More than 4 also puts the head outside the 6 x 6 floor used below, and the
        // division that follows cannot be by zero.
        ASSERT_GT(moved, 4.0f);
        ahead = Vector3(head.x / moved, 0, head.z / moved);
    }

    LevelFixture base;
    Vector3 head, ahead;
};

TEST_F(LevelReloadTest, KeepsTheSnakeWhereItsPlaceIsFreeAndRestartsWhereNot) {
    // The direction turned by a quarter in the floor plane: going (0, 0, -1) gives (1, 0, 0).
    const Vector3 side(-ahead.z, 0, ahead.x);
    // Five units to the side clears the snake, while three units straight back lies on its body,
    // as it has not turned yet.
    const Vector3 far(head.x + side.x * 5, 0, head.z + side.z * 5);
    const Vector3 behind(head.x - ahead.x * 3, 0, head.z - ahead.z * 3);
    const struct {
        const char* what;
        LevelFixture level;
        bool kept;
    } cases[] = {
        {"the same level", base, true},
        {"a wall away from the snake", LevelFixture(base).wall(far.x, far.z, 1, 1), true},
        {"a wall on the head", LevelFixture(base).wall(head.x, head.z, 1, 1), false},
        {"a wall across the body behind the head",
         LevelFixture(base).wall(behind.x, behind.z, 1, 1), false},
        {"a wall across the body, turned", LevelFixture(base).wall(behind.x, behind.z, 4, 0.2f, 45),
         false},
        {"a floor that leaves the head out",
         [&] {
             // A 6 x 6 floor reaches 3 from its middle, and the head is more than 4 out.
             LevelFixture small = base;
             small.width = small.heigth = 6;
             return small;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a fresh game, as the one before may have restarted its level. The walls
        // were placed from the first run's head, so this relies on the same steps leading to the
        // same position again.
        TearDown();
        SetUp();
        // A score to lose: it stays 70 when the snake is kept and falls to 0 when the level starts
        // again.
        game->score = 70;
        const SnakeNode* before = game->snake;
        const unsigned serial = game->levelSerial();
        const LevelReload reload = reloadLevelText(*game, "level.xml", c.level.text());
        ASSERT_NE(reload.outcome, LevelReload::Unreadable) << reload.error;
        EXPECT_EQ(reload.outcome == LevelReload::SnakeKept, c.kept);
        EXPECT_NE(game->levelSerial(), serial);  // the scene prepares the new level
        ASSERT_NE(game->snake, nullptr);
        // Keeping the snake means that the same node moves into the new level, not that a copy is
        // made at the same place.
        EXPECT_EQ(game->snake == before, c.kept);
        EXPECT_TRUE(game->running);
        // Counted over the whole tree. The rows add nothing but walls, so their number equals the
        // fixture's elements, and a single snake shows that none was left behind or added twice.
        int walls = 0, snakes = 0;
        forEachNode(*game->levelReader->levelGroup, [&](CSGNode& node) {
            walls += nodeAs<Wall>(node) != nullptr;
            snakes += nodeAs<SnakeNode>(node) != nullptr;
        });
        EXPECT_EQ(walls, int(c.level.fieldElements.size()));
        EXPECT_EQ(snakes, 1);
        EXPECT_EQ(int(normalItems().size()), base.normalItems);
        if (c.kept) {
            EXPECT_NEAR(snake().position.x, head.x, 1e-4);
            EXPECT_NEAR(snake().position.z, head.z, 1e-4);
            EXPECT_FALSE(game->paused);
            EXPECT_EQ(game->score, 70);
            // It goes on in the new level.
            for (int i = 0; i < 10; ++i) game->gameStep(16);
            // It was heading straight away from the origin, so a greater distance means that it
            // kept its direction and moved on.
            EXPECT_GT(std::hypot(snake().position.x, snake().position.z),
                      std::hypot(head.x, head.z));
        } else {
            EXPECT_NEAR(snake().position.x, 0, 1e-4);
            EXPECT_NEAR(snake().position.z, 0, 1e-4);
            EXPECT_TRUE(game->paused);  // waits for the player at the start
            EXPECT_EQ(game->score, 0);
        }
    }
}

TEST_F(LevelReloadTest, AFileThatNoLongerReadsKeepsTheLastGoodLevel) {
    // The wall lies at z = 7, behind the start and clear of the snake, so this reload must keep
    // the snake.
    const std::string good = LevelFixture(base).wall(0, 7, 2, 1).text();
    ASSERT_EQ(reloadLevelText(*game, "level.xml", good).outcome, LevelReload::SnakeKept);
    // Noted after the good reload, as this is the level that the failed ones have to leave in
    // place.
    const LevelReader* level = game->levelReader.get();
    const SnakeNode* kept = game->snake;
    const unsigned serial = game->levelSerial();
    const Vector3 at = snake().position;
    // A text cut in half, an empty one and a tag that never closes, such as a look at a
    // half-written file might find.
    for (const std::string& bad : {good.substr(0, good.size() / 2), std::string(),
                                   std::string("<CSGGroup><Wall CenterX = \"1\"")}) {
        SCOPED_TRACE(bad);
        const LevelReload reload = reloadLevelText(*game, "level.xml", bad);
        EXPECT_EQ(reload.outcome, LevelReload::Unreadable);
        EXPECT_FALSE(reload.error.empty());
        // The error is a single line, so it can go into a one-line notice.
        EXPECT_EQ(reload.error.find('\n'), std::string::npos);
        const std::string notice = reloadNotice(reload);
        EXPECT_NE(notice.find("does not read"), std::string::npos) << notice;
        // The same reader, snake and serial show that a text is read completely before anything is
        // replaced. An unchanged serial also gives the scene no reason to prepare the level again.
        EXPECT_EQ(game->levelReader.get(), level);
        EXPECT_EQ(game->snake, kept);
        EXPECT_EQ(game->levelSerial(), serial);
        EXPECT_EQ(snake().position.x, at.x);
    }
    // The game goes on in the last good level, and the next good save reads.
    for (int i = 0; i < 10; ++i) game->gameStep(16);
    EXPECT_TRUE(game->running);
    // The earlier failures leave nothing behind that would stop a good text from being read, and
    // the snake is kept even now.
    EXPECT_EQ(reloadLevelText(*game, "level.xml", base.text()).outcome, LevelReload::SnakeKept);
}
