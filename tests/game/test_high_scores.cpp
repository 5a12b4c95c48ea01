// The high-score table: insertion, cues and the 24-byte file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "GameTestSupport.h"

namespace {
std::string tableBytes(const std::vector<int>& scores) {
    std::string bytes;
    for (int s : scores) {
        HighScoreEntry e("P" + std::to_string(s), s);
        bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    return bytes;
}

std::vector<int> scoresOf(const std::list<HighScoreEntry>& list) {
    std::vector<int> v;
    for (const HighScoreEntry& e : list) v.push_back(e.score);
    return v;
}
}  // namespace

TEST_F(GameTest, HighScoreInsertion) {
    const std::vector<int> full = {120, 130, 140, 150, 160, 170, 180, 190, 200, 210};
    const struct {
        const char* name;
        std::vector<int> before;
        int score;
        int row;
        std::vector<Cue> cues;
        std::vector<int> after;
    } cases[] = {
        {"first ever", {}, 40, 0, {Cue::NewBest}, {40}},
        {"full table, equal to the lowest", full, 120, -1, {}, full},
        {"full table, above the lowest",
         full,
         121,
         9,
         {Cue::Entry},
         {121, 130, 140, 150, 160, 170, 180, 190, 200, 210}},
        {"full table, above all",
         full,
         500,
         0,
         {Cue::NewBest},
         {130, 140, 150, 160, 170, 180, 190, 200, 210, 500}},
        {"equal score goes below", {100, 200}, 100, 2, {Cue::Entry}, {100, 100, 200}},
        {"negative into a short table", {100}, -300, 1, {Cue::Entry}, {-300, 100}},
        {"long file keeps its length",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         20,
         0,
         {Cue::NewBest},
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree->write(tree->folders.highScores(), tableBytes(c.before));
        makeGame();
        ASSERT_EQ(scoresOf(game->highScores), c.before);
        game->score = c.score;
        sound.clear();
        EXPECT_EQ(game->insertHighScore(), c.row);
        EXPECT_EQ(sound.played, c.cues);
        EXPECT_EQ(scoresOf(game->highScores), c.after);
        EXPECT_EQ(scoresOf(readHighScores(scores().c_str())), c.after);
        EXPECT_EQ(tree->read(scores()).size(), c.after.size() * 24);
        EXPECT_FALSE(tree->exists(scores() + ".new"));
        if (c.row >= 0) {
            auto it = game->highScores.begin();
            std::advance(it, c.after.size() - 1 - c.row);  // rows count from the top
            EXPECT_EQ(it->score, c.score);
            EXPECT_EQ(it->playerName(), "ABC");
        }
    }
}

TEST(HighScoreFileTest, RecordsAreReadWithinTheirFields) {
    ScratchTree tree;
    const std::string file = tree.path("high_scores.dat");
    HighScoreEntry unterminated;
    std::memset(unterminated.name, 'Z', sizeof unterminated.name);
    unterminated.score = 77;
    std::string bytes(reinterpret_cast<const char*>(&unterminated), sizeof unterminated);
    bytes += tableBytes({5}) + "tail";  // a partial record at the end
    tree.write(file, bytes);
    const std::list<HighScoreEntry> list = readHighScores(file.c_str());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().playerName(), std::string(20, 'Z'));
    EXPECT_EQ(list.front().score, 77);
    EXPECT_EQ(list.back().playerName(), "P5");
    EXPECT_TRUE(readHighScores(tree.path("absent.dat").c_str()).empty());
    // Little-endian score at offset 20.
    EXPECT_EQ(static_cast<unsigned char>(bytes[20]), 77);
}

// A table that cannot be written: the row is not shown as kept, the game
// says why, and no entry cue plays.
TEST_F(GameTest, HighScoreThatCannotBeStoredIsNotShownAsKept) {
    makeGame();
    game->campaign = true;
    mkdir(scores().c_str(), 0755);  // a directory where the file should be
    game->score = 10;
    sound.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(game->insertHighScore(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The high scores cannot be stored in " + scores() + ": Is a directory\n");
    EXPECT_EQ(game->highScoreProblem, "Is a directory");
    EXPECT_TRUE(game->highScores.empty());
    EXPECT_TRUE(sound.played.empty());
    EXPECT_FALSE(tree->exists(scores() + ".new"));
    rmdir(scores().c_str());
    // The next score that is stored clears the word.
    EXPECT_EQ(game->insertHighScore(), 0);
    EXPECT_EQ(game->highScoreProblem, "");
}

// Two games that read the table at their start both keep their rows when
// they end one after the other: each merges into the file as it is then.
TEST_F(GameTest, TwoGamesEndingInTurnBothKeepTheirRows) {
    tree->write(tree->folders.highScores(), tableBytes({50, 150}));
    makeGame();
    auto other = std::make_unique<Game>(sound, tree->folders);
    other->playerName = "XYZ";
    other->score = 100;
    game->score = 200;
    EXPECT_EQ(other->insertHighScore(), 1);
    EXPECT_EQ(game->insertHighScore(), 0);
    EXPECT_EQ(scoresOf(readHighScores(scores().c_str())), (std::vector<int>{50, 100, 150, 200}));
    EXPECT_EQ(scoresOf(game->highScores), (std::vector<int>{50, 100, 150, 200}));
}

// Games in several processes ending at the same moment: the table's lock
// makes their read, merge and write one after the other, so no row is lost.
TEST_F(GameTest, GamesEndingAtOnceInSeveralProcessesKeepEveryRow) {
    constexpr int kGames = 8;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < kGames; ++k) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            Game g(sound, tree->folders);
            g.playerName = "G" + std::to_string(k);
            g.score = 10 * (k + 1);
            char c;
            // Every game waits for the same moment.
            _exit(read(go[0], &c, 1) == 0 && g.insertHighScore() >= 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);  // all start now
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(scoresOf(readHighScores(scores().c_str())),
              (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
}

// When no new file can be made beside the table (here a directory stands in
// its way, as a folder without write access would), the table is written
// over the file itself rather than lost.
TEST_F(GameTest, HighScoresAreWrittenInPlaceWhenNoNewFileCanBeMade) {
    makeGame();
    const std::string fresh = scores() + ".new";
    ASSERT_TRUE(writeHighScores(scores().c_str(), {HighScoreEntry("OLD", 3)}));
    mkdir(fresh.c_str(), 0755);
    game->highScores = readHighScores(scores().c_str());
    game->score = 10;
    testing::internal::CaptureStderr();
    EXPECT_EQ(game->insertHighScore(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scoresOf(readHighScores(scores().c_str())), (std::vector<int>{3, 10}));
    rmdir(fresh.c_str());
}

// Installed, the table goes to the user's data folder, made private to the
// user at the first entry; nothing else is written.
TEST_F(GameTest, InstalledGameKeepsHighScoresInTheUsersDataFolder) {
    const std::string home = tree->path("../home");
    const GameFolders installed =
        GameFolders::installed(tree->path(".."), UserFolders::from(home.c_str(), nullptr, nullptr));
    game = std::make_unique<Game>(sound, installed);
    game->playerName = "ABC";
    game->score = 10;
    std::set<std::string> expected = tree->files();
    EXPECT_EQ(game->insertHighScore(), 0);
    const std::string folder = home + "/.local/share/coilquest";
    EXPECT_EQ(scoresOf(readHighScores((folder + "/high_scores.dat").c_str())),
              std::vector<int>{10});
    struct stat made {};
    ASSERT_EQ(stat(folder.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    expected.insert("home/.local/share/coilquest/high_scores.dat");
    EXPECT_EQ(tree->files(), expected);
    // A game started later reads it from there.
    game = std::make_unique<Game>(sound, installed);
    EXPECT_EQ(scoresOf(game->highScores), std::vector<int>{10});
}
