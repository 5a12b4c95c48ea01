// Campaign list, decryption of campaign levels, level files, textures and
// what a level starts with.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "GameTestSupport.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "Snake.h"
#include "SnakeNode.h"
#include "TexturesNode.h"
#include "Wall.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(CampaignListTest, ReadsWholeRecordsAndBoundsNames) {
    ScratchTree tree;
    // The name fills its 40 characters completely. The reader must stop at the end of the field
    // and not run on into the goal that belongs to the record.
    const std::string full(40, 'n');  // no terminator inside the field
    std::string bytes = encodeCampaignList({{"../Levels/one.dat", 12}, {full, -3}});
    // Seven bytes that do not make up a whole record: they are counted in trailingBytes and yield
    // no entry.
    bytes += "partial";
    tree.write(tree.folders.campaignList(), bytes);
    const CampaignList list = readCampaignList(tree.folders.campaignList());
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].fileName, "../Levels/one.dat");
    EXPECT_EQ(list.entries[0].goal, 12);
    EXPECT_EQ(list.entries[1].fileName, full);
    EXPECT_FALSE(list.entries[1].terminated);
    // Goals are signed, and the reader passes a negative one on unchanged.
    EXPECT_EQ(list.entries[1].goal, -3);
    EXPECT_EQ(list.trailingBytes, 7u);
    // A list file that does not exist reads as an empty list, so callers see no entries rather
    // than an error.
    EXPECT_TRUE(readCampaignList(tree.path("../Levels/none.dat")).entries.empty());
}

TEST(CampaignPassphraseTest, EnvironmentOverridesBuiltInValue) {
    // A value set in the shell that runs the tests would hide the built-in one.
    unsetenv("COILQUEST_PASSPHRASE");
    const std::string builtIn = campaignPassphrase();
    EXPECT_EQ(builtIn.size(), 8u);
    setenv("COILQUEST_PASSPHRASE", "other123", 1);
    EXPECT_EQ(campaignPassphrase(), "other123");
    // The environment belongs to the whole process, so a value left here would change the
    // passphrase of later tests.
    unsetenv("COILQUEST_PASSPHRASE");
}

TEST_F(GameTest, CampaignLevelDecryption) {
    const std::string plain = LevelFixture().text();
    const std::string good = encryptLevel(plain, campaignPassphrase());
    std::string flipped = good;
    // Changes one bit in the middle and keeps the length, so the damage cannot be noticed from the
    // file's size.
    flipped[flipped.size() / 2] ^= 0x20;
    const std::string wrong = encryptLevel(plain, "wrongpas");
    const struct {
        const char* name;
        const std::string* bytes;  // nullptr: no file
        bool loads;
    } cases[] = {
        {"right passphrase", &good, true},
        {"wrong passphrase", &wrong, false},
        {"flipped byte", &flipped, false},
        {"missing file", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "../Levels/stage.dat";  // as the record names it
        // Clears what the row before wrote. Without this the row with no bytes would find an old
        // file; in the first row there is nothing to remove, and the result is ignored.
        std::remove(tree->path(file).c_str());
        if (c.bytes) tree->write(file, *c.bytes);
        tree->write(tree->folders.campaignList(), encodeCampaignList({{file, 4}}));
        // Taken after the fixture's own writes and before the start, so the later comparison shows
        // a file that the game itself has left behind.
        const std::set<std::string> written = tree->files();
        makeGame();
        CaptureStdout();
        const bool started = game->startGame(true);
        // Ends the capture before the checks run, so that their failure messages reach the console
        // and not the captured text.
        const std::string out = GetCapturedStdout();
        EXPECT_EQ(started, c.loads);
        EXPECT_EQ(tree->files(), written);  // no decrypted copy
        // The shell answers the report with the menu's Quit.
        const std::vector<GameEventType> reported = eventTypes();
        if (c.loads) {
            EXPECT_EQ(out, "");
            EXPECT_TRUE(reported.empty());
            EXPECT_NE(game->snake, nullptr);
        } else {
            // A wrong passphrase, a damaged file and an absent one all end in the same message and
            // event, and the game does not run.
            EXPECT_EQ(out, "ERROR: Level file ../Levels/stage.dat seems to be corrupted!\n");
            EXPECT_EQ(reported, std::vector<GameEventType>{GameEventType::CampaignLevelUnreadable});
            EXPECT_FALSE(game->running);
        }
    }
}

// The shell ends the program with exit code 1 on LevelUnreadable.
TEST_F(GameTest, UnreadableLevelsAreReported) {
    makeGame();
    CaptureStdout();
    const std::string missing = tree->path("../Levels/missing.xml");
    EXPECT_FALSE(game->loadLevelFile(missing.c_str()));
    // The message repeats the path exactly as it was passed in, here the full one in the scratch
    // tree.
    EXPECT_EQ(GetCapturedStdout(), "Il file della scena '" + missing +
                                       "' non e' stato trovato, l'applicazione "
                                       "verra' chiusa");
    EXPECT_EQ(eventTypes(), std::vector<GameEventType>{GameEventType::LevelUnreadable});
    EXPECT_EQ(game->levelReader, nullptr);
    // No level was loaded, so the game cannot start. This refusal adds no event of its own, as the
    // empty list below shows.
    EXPECT_FALSE(game->startGame(false));
    EXPECT_TRUE(events().empty());  // taken once

    // A campaign level that decrypts but does not parse is named as its
    // record names it; no decrypted copy is left.
    tree->write("../Levels/bad.dat", encryptLevel("<CSGGroup> <Wall", campaignPassphrase()));
    tree->write(tree->folders.campaignList(), encodeCampaignList({{"../Levels/bad.dat", 4}}));
    const std::set<std::string> written = tree->files();
    makeGame();
    CaptureStdout();
    EXPECT_FALSE(game->startGame(true));
    EXPECT_EQ(GetCapturedStdout(),
              "Il file della scena '../Levels/bad.dat' non e' stato trovato, l'applicazione "
              "verra' chiusa");
    // Decryption worked and parsing failed, so the event is LevelUnreadable, not the
    // CampaignLevelUnreadable of a file that cannot be decrypted.
    EXPECT_EQ(eventTypes(), std::vector<GameEventType>{GameEventType::LevelUnreadable});
    EXPECT_EQ(tree->files(), written);
}

// The campaign's level is decrypted in memory: it plays where nothing can be
// written beside it (here the name a decrypted copy once took is a folder),
// and two games can load it at once.
TEST_F(GameTest, CampaignLevelsAreReadInMemory) {
    tree->write("../Levels/stage.dat", encryptLevel(LevelFixture().text(), campaignPassphrase()));
    tree->write(tree->folders.campaignList(), encodeCampaignList({{"../Levels/stage.dat", 4}}));
    const std::string inTheWay = tree->path("../Levels/temp.dat");
    // A folder of that name makes it impossible to open a file there for writing, so a start that
    // relied on such a copy would fail.
    ASSERT_EQ(mkdir(inTheWay.c_str(), 0755), 0);
    makeGame();
    EXPECT_TRUE(game->startGame(true));
    ASSERT_NE(game->levelReader, nullptr);
    // Having a reader is not enough: the floor shows that the decrypted text was parsed into a
    // level.
    EXPECT_NE(game->levelReader->floor, nullptr);
    EXPECT_TRUE(events().empty());
    rmdir(inTheWay.c_str());
}

TEST_F(GameTest, LevelStartsWithSnakeAndNormalItems) {
    LevelFixture fixture;
    fixture.startX = 1.5f;
    fixture.startZ = -2;
    fixture.heading = 90;
    fixture.turningAngle = 45;
    fixture.length = 10;
    fixture.velocity = 3;
    fixture.normalItems = 3;
    fixture.wall(4, 0, 2, 6);
    for (int skill = 0; skill < SkillTable::kCount; ++skill) {
        SCOPED_TRACE(skill);
        makeGame();
        // Set before the start, because the skill's speed bonus is added when the level creates
        // its snake.
        game->skill = skill;
        startTraining(fixture);
        const Snake& s = snake();
        EXPECT_FLOAT_EQ(s.position.x, 1.5f);
        EXPECT_FLOAT_EQ(s.position.z, -2);
        EXPECT_FLOAT_EQ(s.heading, 90);
        EXPECT_FLOAT_EQ(s.turningAngle, 45);
        EXPECT_FLOAT_EQ(s.length, 10);
        // Of the values checked here only the speed depends on the skill: the file's 3 plus the
        // bonus of that row.
        EXPECT_FLOAT_EQ(s.speed, 3 + SkillTable::row(skill).speedBonus);
        // 3 + pi is about 6.14, and the same value is expected at each skill.
        EXPECT_NEAR(game->minimumLength, 3 + M_PI, 1e-5);
        // The snake node comes after the level's nodes, the normal items after it.
        const auto& children = field().children;
        // Two nodes from the level, then the snake, then three normal items. The snake is
        // therefore at index 2, and code that relies on this order breaks if something is inserted
        // before it.
        ASSERT_EQ(children.size(), 2u + 1u + 3u);
        // The cast brings the snake's pointer to the base type held in the list, so both sides
        // compare as the same kind of pointer.
        EXPECT_EQ(children[2].get(), static_cast<CSGNode*>(game->snake));
        const std::vector<Item*> items = normalItems();
        ASSERT_EQ(items.size(), 3u);
        for (Item* item : items) {
            // Checked once all three are placed, so it also shows that they do not lie on each
            // other, on the wall or on the snake.
            EXPECT_FALSE(game->isPlacementBlocked(field(), *item));
        }
    }
}
