#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game.h"
#include "GameFolders.h"
#include "Menu.h"
#include "Platform.h"
#include "SoundCues.h"

// A window of fixed size whose clock the test sets; it records what the
// program asks of the window system.
class FakePlatform : public Platform {
public:
    int width = 800;
    int height = 600;
    int now = 0;
    bool cursorVisible = false;
    std::vector<std::pair<int, int>> warps;
    int quitCode = -1;

    int elapsedMilliseconds() const override { return now; }
    int windowWidth() const override { return width; }
    int windowHeight() const override { return height; }
    void showCursor(bool visible) override { cursorVisible = visible; }
    void warpPointer(int x, int y) override { warps.emplace_back(x, y); }
    void requestRedisplay() override {}
    int desktopWidth() const override { return 1280; }
    int desktopHeight() const override { return 1024; }
    void quit(int exitCode) override { quitCode = exitCode; }
};

// A fresh directory tree <root>/bin, <root>/Levels, <root>/data laid out as
// the source tree, removed at destruction; the game is handed its folders.
class WorkTree {
public:
    WorkTree();
    ~WorkTree();
    WorkTree(const WorkTree&) = delete;
    WorkTree& operator=(const WorkTree&) = delete;

    // Writes `content` to <root>/<relativePath>.
    void write(const std::string& relativePath, const std::string& content) const;
    bool exists(const std::string& relativePath) const;
    const std::string& root() const { return root_; }
    GameFolders folders() const { return GameFolders::sourceTree(root_); }

private:
    std::string root_;
};

// Chooses the item of the page shown whose text starts with `text`, as
// the player does: selects it and presses Enter (fails when there is none).
void choose(Menu& menu, const std::string& text);
// Opens the name box as "Change player name" does: Options once a name is
// entered.
void changeName(Menu& menu);

// A small playable level file: a floor of the given size, the snake at the
// centre heading along -z.
std::string levelXml(int floorWidth, int floorHeigth);

// The game and its menu over a fresh work tree and the fake window: the
// fixture of the menu's tests. `Sound` records the cues or keeps silent.
template <class Sound = RecordingSoundCues>
class MenuFixture : public ::testing::Test {
protected:
    WorkTree tree;
    FakePlatform platform;
    Sound sound;
    std::unique_ptr<Game> game;
    std::unique_ptr<Menu> menu;

    // Creates the game (which reads the files of the tree) and the menu.
    void makeGameAndMenu() {
        game = std::make_unique<Game>(sound, tree.folders());
        menu = std::make_unique<Menu>(*game, platform, sound);
    }
    void TearDown() override {
        menu.reset();
        game.reset();
    }
};
