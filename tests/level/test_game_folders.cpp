// Where the programs find the game's files and where they write theirs: the
// source tree, an installation under any prefix, the working directory, and
// the user's XDG folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameFolders.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Text-only rules (joining names, picking user folders, building each layout) are run from tables
// of inputs and expected strings, while the search for the program's own layout is tried on real
// folders made under dir_. For that search the fixture first builds a small tree, then turns
// relative paths into the full text handed to GameFolders::find, whose answers are compared as
// strings. The user folders in kUser are fixed, so the expectations that use them do not depend on
// the account running the tests.
class GameFoldersTest : public TempFolderTest {
protected:
    // Makes the folders and an empty file for each path, relative to dir_.
    void make(std::initializer_list<const char*> folders,
              std::initializer_list<const char*> files = {}) {
        // create_directories makes missing parents and accepts folders that are already there, so
        // the two lists may overlap: "tree/bin" is named as a folder and is also the parent of a
        // file.
        for (const char* f : folders) fs::create_directories(dir_ / f);
        for (const char* f : files) {
            fs::create_directories((dir_ / f).parent_path());
            // The temporary stream is closed at the end of the statement, so the file is on disk
            // before the next one is made.
            std::ofstream(dir_ / f) << "";
        }
    }
    std::string at(const std::string& relative) const { return (dir_ / relative).string(); }
};

// These folders need not exist: the tests compare only the text built from them.
const UserFolders kUser{"/home/u/.local/share", "/home/u/.config"};

}  // namespace

// Every ".." takes away the folder before it: "/tree/bin" with "./../data/./a/../b.tga" loses bin,
// then a, and leaves "/tree/data/b.tga". With an empty folder a leading ".." has nothing to take
// away and stays.
TEST(PathFromTest, NamesInLevelsStartFromTheFolderAsText) {
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"/tree/bin", "../data/Textures/stone.jpg", "/tree/data/Textures/stone.jpg"},
        {"/usr/share/games/coilquest/bin", "../Levels/campaign/01.dat",
         "/usr/share/games/coilquest/Levels/campaign/01.dat"},
        {"/tree/bin", "res/x.png", "/tree/bin/res/x.png"},
        {"/tree/bin", "./../data/./a/../b.tga", "/tree/data/b.tga"},
        {"/tree/bin", "/elsewhere/sky.png", "/elsewhere/sky.png"},  // absolute: as it is
        {"", "../data/x.jpg", "../data/x.jpg"},                     // the working directory
        {"/tree/bin", "", ""},                                      // no name, no file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        EXPECT_EQ(pathFrom(c.folder, c.name), c.path);
    }
}

// The values come in as arguments, so no case has to change the environment. In the last row the
// slash ending HOME is not doubled before ".config", while an absolute data folder keeps its own
// slash.
TEST(UserFoldersTest, XdgVariablesOrTheirDefaultsUnderHome) {
    const struct {
        const char* home;
        const char* data;
        const char* config;
        const char* dataHome;
        const char* configHome;
    } cases[] = {
        {"/home/a", nullptr, nullptr, "/home/a/.local/share", "/home/a/.config"},
        {"/home/a", "/x/data", "/x/config", "/x/data", "/x/config"},
        {"/home/a", "", "", "/home/a/.local/share", "/home/a/.config"},  // empty: unset
        {"/home/a", "rel/data", "rel", "/home/a/.local/share",
         "/home/a/.config"},  // relative: unset
        {"/home/a/", "/x/data/", nullptr, "/x/data/", "/home/a/.config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataHome);
        const UserFolders user = UserFolders::from(c.home, c.data, c.config);
        EXPECT_EQ(user.dataHome, c.dataHome);
        EXPECT_EQ(user.configHome, c.configHome);
    }
    // Without HOME the password database names the home folder.
    const UserFolders noHome = UserFolders::from(nullptr, nullptr, nullptr);
    // The home folder found here depends on the account, so only its form is checked: absolute,
    // and ending as the default ".local/share" does.
    EXPECT_TRUE(fs::path(noHome.dataHome).is_absolute()) << noHome.dataHome;
    EXPECT_EQ(fs::path(noHome.dataHome).filename(), "share");
}

TEST(GameFoldersLayoutTest, EachLayoutNamesItsFiles) {
    const GameFolders tree = GameFolders::sourceTree("/src/cq");
    // The slash at the end of this root must not show up doubled in the paths expected below.
    const GameFolders installed = GameFolders::installed("/usr/share/games/coilquest/", kUser);
    const GameFolders here = GameFolders::workingDirectory();
    const struct {
        // A reference to one of the three locals above, which therefore have to outlive the table.
        const GameFolders& folders;
        const char* levelFolder;
        const char* campaignList;
        const char* levels;
        const char* font;
        const char* res;
        const char* highScores;
        const char* texture;  // "../data/Textures/stone.jpg" as a level names it
    } cases[] = {
        {tree, "/src/cq/bin", "/src/cq/Levels/game.dat", "/src/cq/Levels",
         "/src/cq/data/Fonts/characters.tga", "/src/cq/bin/res/tool_wall.png",
         "/src/cq/bin/high_scores.dat", "/src/cq/data/Textures/stone.jpg"},
        {installed, "/usr/share/games/coilquest/bin", "/usr/share/games/coilquest/Levels/game.dat",
         "/usr/share/games/coilquest/Levels",
         "/usr/share/games/coilquest/data/Fonts/characters.tga",
         "/usr/share/games/coilquest/res/tool_wall.png",
         "/home/u/.local/share/coilquest/high_scores.dat",
         "/usr/share/games/coilquest/data/Textures/stone.jpg"},
        // Today's relative paths, from whatever the working directory is.
        {here, "", "../Levels/game.dat", "../Levels", "../data/Fonts/characters.tga",
         "res/tool_wall.png", "high_scores.dat", "../data/Textures/stone.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaignList);
        EXPECT_EQ(c.folders.levelFolder, c.levelFolder);
        EXPECT_EQ(c.folders.campaignList(), c.campaignList);
        EXPECT_EQ(c.folders.levels(), c.levels);
        EXPECT_EQ(c.folders.data("Fonts/characters.tga"), c.font);
        EXPECT_EQ(c.folders.res("tool_wall.png"), c.res);
        EXPECT_EQ(c.folders.highScores(), c.highScores);
        // The name is resolved against levelFolder: from "/src/cq/bin" the ".." removes bin, from
        // "" it stays in the path.
        EXPECT_EQ(c.folders.inLevel("../data/Textures/stone.jpg"), c.texture);
    }
    EXPECT_EQ(tree.layout, GameFolders::Layout::SourceTree);
    EXPECT_EQ(installed.layout, GameFolders::Layout::Installed);
    // The root is the parent of bin; the trailing slash must not count as a last, empty part, or
    // the root would still end in bin.
    EXPECT_EQ(GameFolders::sourceTreeBin("/src/cq/bin/").root, "/src/cq");
}

// The folders are told by where the program is, never by the working
// directory (the program is not run here: its path is enough).
TEST_F(GameFoldersTest, FoundFromTheProgramsOwnFolder) {
    // Three surroundings for the same program name: bin with data beside it, games with
    // share/games/coilquest/data under the same prefix, and a bin with neither.
    make({"tree/bin", "tree/data", "tree/Levels", "prefix/games",
          "prefix/share/games/coilquest/data", "loose/bin"},
         {"tree/bin/coilquest_player", "prefix/games/coilquest_player",
          "loose/bin/coilquest_player"});
    const GameFolders tree = GameFolders::find(at("tree/bin/coilquest_player"), kUser);
    EXPECT_EQ(tree.layout, GameFolders::Layout::SourceTree);
    EXPECT_EQ(tree.root, at("tree"));
    EXPECT_EQ(tree.writeFolder, at("tree/bin"));

    const GameFolders installed = GameFolders::find(at("prefix/games/coilquest_player"), kUser);
    EXPECT_EQ(installed.layout, GameFolders::Layout::Installed);
    // The expected root is resolved too, so the comparison holds where the temporary folder is
    // itself reached through a symbolic link.
    EXPECT_EQ(installed.root, fs::weakly_canonical(at("prefix/share/games/coilquest")).string());
    EXPECT_EQ(installed.writeFolder, "/home/u/.local/share/coilquest");

    // Neither beside data/ nor installed: the working directory is bin/.
    const GameFolders loose = GameFolders::find(at("loose/bin/coilquest_player"), kUser);
    EXPECT_EQ(loose.campaignList(), "../Levels/game.dat");
    EXPECT_EQ(loose.levelFolder, "");
    // An empty program path takes the same fallback as a program with no game files around it.
    EXPECT_EQ(GameFolders::find("", kUser).campaignList(), "../Levels/game.dat");

    // Counted from the folder the program is in: from prefix/games, ".." leads to prefix and the
    // rest to prefix/share/games/coilquest.
    EXPECT_STREQ(GameFolders::kInstalledRootFromPrograms, "../share/games/coilquest");
}

TEST(ThisExecutableTest, IsTheRunningTestProgram) {
    // The name checked below is that of the test program this source is built into, so renaming
    // that program breaks this test.
    const std::string self = thisExecutable();
    EXPECT_TRUE(fs::path(self).is_absolute());
    EXPECT_EQ(fs::path(self).filename(), "test_level_format");
}
