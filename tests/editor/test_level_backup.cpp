// Backups of unsaved work: written at most once a minute while the level is
// modified, atomically, removed when it is saved, offered when newer than
// their level (or of a level never saved whose editor is gone), recovered as
// a modified level.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "LevelBackup.h"
#include "LevelGroupNode.h"
#include "PlayLevel.h"
#include "Wall.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as written, so comparisons with levelText() are exact. A file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder, and
        // the removal clears what an earlier process with the same id left. Only the levels folder
        // is made here; the backups folder is left for LevelBackup to create.
        dir = fs::temp_directory_path() / ("cq_backup_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BackupTest, WrittenOnceAMinuteWhileModifiedAndRemovedOnSave) {
    LevelBackup backup((dir / "backups").string());
    const std::string level = (dir / "levels" / "a.xml").string();
    int asked = 0;
    // Counts its calls, which shows whether a tick went as far as asking for the level's text.
    auto text = [&] {
        ++asked;
        return std::string("<CSGGroup SaveLightState = \"1\" >\n</CSGGroup>\n");
    };
    // The time in seconds is passed in, so the test never has to wait. True means that nothing
    // failed, not that a backup was written.
    EXPECT_TRUE(backup.tick(100, false, level, text));
    EXPECT_EQ(asked, 0) << "nothing to keep while unmodified";
    EXPECT_TRUE(backup.tick(101, true, level, text));
    EXPECT_EQ(asked, 1);
    const std::string file = backup.backupFile(level);
    EXPECT_EQ(readFile(file), text());
    // The comparison above called text() itself, so that call is taken off the count again.
    --asked;
    // 150 is 49 seconds after the backup at 101, so nothing is written; 161.5 is 60.5 seconds
    // after it and a new one is due.
    EXPECT_TRUE(backup.tick(150, true, level, text));
    EXPECT_EQ(asked, 1) << "less than a minute later";
    EXPECT_TRUE(backup.tick(161.5, true, level, text));
    EXPECT_EQ(asked, 2);
    for (const auto& entry : fs::directory_iterator(dir / "backups"))
        EXPECT_NE(entry.path().extension(), ".part") << "no half-written file stays";
    backup.discard(level);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_empty(dir / "backups"));
}

TEST_F(BackupTest, OfferedOnlyWhenNewerThanTheLevelOrOfAnEditorGone) {
    LevelBackup backup((dir / "backups").string());
    const fs::path older = dir / "levels" / "older.xml", newer = dir / "levels" / "newer.xml";
    for (const fs::path& p : {older, newer}) std::ofstream(p) << "level";
    ASSERT_TRUE(backup.write(older.string(), "backup of older", nullptr));
    ASSERT_TRUE(backup.write(newer.string(), "backup of newer", nullptr));
    // An empty path stands for a level never saved. This process is still running, so its own
    // backup must not be among those offered.
    ASSERT_TRUE(backup.write("", "mine, never saved", nullptr));
    const auto now = fs::file_time_type::clock::now();
    // Setting the file times by hand puts each level clearly an hour after or before its backup,
    // without sleeping or relying on how finely the file system keeps time.
    fs::last_write_time(older, now + std::chrono::hours(1));  // saved after its backup
    fs::last_write_time(newer, now - std::chrono::hours(1));

    // A level never saved by an editor that has ended.
    const pid_t child = fork();
    if (child == 0) {
        LevelBackup(backup.folder()).write("", "theirs, never saved", nullptr);
        // Leaves without running the rest of the test or the fixture's TearDown, which would
        // delete the folder the parent is still using.
        _exit(0);
    }
    int status = 0;
    // The child must have ended, with its backup written, before recoverable() is asked.
    waitpid(child, &status, 0);

    std::vector<std::string> offered;
    for (const auto& r : backup.recoverable())
        offered.push_back(readFile(r.backupFile) + " @ " + r.levelPath);
    // Sorted so that the result does not depend on the order in which the backups are found.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"backup of newer @ " + newer.string(),
                                                 "theirs, never saved @ "}));
}

TEST_F(BackupTest, AFolderThatCannotBeMadeIsSaidAndNotRetriedAtOnce) {
    // A plain file in the path makes creating the folder fail whatever rights the user running the
    // test has.
    std::ofstream(dir / "blocked") << "a file where the folder should be";
    LevelBackup backup((dir / "blocked" / "backups").string());
    std::string error;
    int asked = 0;
    auto text = [&] { return ++asked, std::string("x"); };
    EXPECT_FALSE(backup.tick(10, true, "", text, &error));
    EXPECT_FALSE(error.empty());
    // The failed try at 10 counts as the last one, so at 20 the tick returns true without asking
    // for the text again.
    EXPECT_TRUE(backup.tick(20, true, "", text, &error)) << "the next try is a minute later";
    EXPECT_EQ(asked, 1);
}

TEST_F(BackupTest, ARecoveredBackupOpensModifiedUnderItsLevelsPath) {
    FakeHost host;
    CLevelMapDoc doc(host);
    ASSERT_TRUE(doc.OnNewDocument());
    auto* wall =
        static_cast<Wall*>(doc.level->levelGroup->append(std::make_unique<Wall>(3, 3, 2, 1)));
    // The group owns the wall after append; this call then tells the document about it.
    doc.wallCreated(wall);
    LevelBackup backup((dir / "backups").string());
    const std::string level = (dir / "levels" / "work.xml").string();
    // Only the backup is written and no file exists at the level's own path, so the text recovered
    // below can only come from the backup.
    ASSERT_TRUE(backup.write(level, doc.levelText(), nullptr));
    const std::string text = doc.levelText();

    CLevelMapDoc again(host);
    ASSERT_TRUE(again.OnRecoverDocument(backup.backupFile(level), level));
    EXPECT_EQ(again.levelText(), text);
    EXPECT_EQ(again.pathName(), level);
    EXPECT_TRUE(again.IsModified());
    // Marking the history as saved is enough to clear the modified state that recovery set.
    again.history().markSaved();
    EXPECT_FALSE(again.IsModified());
}

// Playing writes the level as it stands to a file of its own, never the
// user's file, and the file goes when the game ends.
TEST_F(BackupTest, PlayingUsesATemporaryCopyRemovedAtTheEnd) {
    FakeHost host;
    CLevelMapDoc doc(host);
    ASSERT_TRUE(doc.OnNewDocument());
    const fs::path mine = dir / "levels" / "mine.xml";
    ASSERT_TRUE(doc.saveAs(mine.string()));
    auto* wall =
        static_cast<Wall*>(doc.level->levelGroup->append(std::make_unique<Wall>(3, 3, 2, 1)));
    // Added after the save, so the document now differs from the user's file and the checks can
    // tell which of the two the game is given.
    doc.wallCreated(wall);
    const std::string saved = readFile(mine);

    PlayLevel play;
    std::string error;
    ASSERT_TRUE(play.prepare(doc, &error)) << error;
    const std::string file = play.levelFile();
    EXPECT_NE(file, mine.string());
    EXPECT_EQ(readFile(file), doc.levelText());
    EXPECT_EQ(play.command(), (std::vector<std::string>{"./coilquest_player", "--windowed",
                                                        "--level", file, "--watch"}));
    EXPECT_EQ(readFile(mine), saved) << "the user's file is not touched";
    // Preparing a game does not count as saving: the new wall is still unsaved work.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(play.levelPath(), mine.string());

    // A save the game follows: the copy is written anew, the user's file
    // stays the document's to write.
    doc.wallCreated(
        static_cast<Wall*>(doc.level->levelGroup->append(std::make_unique<Wall>(-3, -3, 1, 1))));
    // Makes sure the copy is out of date first; otherwise the comparison after update() would pass
    // even if nothing were written.
    ASSERT_NE(doc.levelText(), readFile(file));
    ASSERT_TRUE(play.update(doc, &error)) << error;
    EXPECT_EQ(readFile(file), doc.levelText());
    // The name must stay the same because the command that started the game already carries it.
    EXPECT_EQ(play.levelFile(), file);
    play.finished();
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
