#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Game.h"
#include "SoundCues.h"

// A scratch tree <root>/bin, <root>/Levels, <root>/data laid out as the
// source tree, and the game's folders in it. The working directory stays
// where it is: the game is handed `folders`.
class ScratchTree {
public:
    ScratchTree();
    ~ScratchTree();
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    GameFolders folders;

    // `path` relative to bin/ (e.g. "../Levels/a.xml", as levels name
    // files) or absolute, as a path to open.
    std::string path(const std::string& path) const { return folders.inLevel(path); }
    void write(const std::string& path, const std::string& bytes) const;
    std::string read(const std::string& path) const;
    bool exists(const std::string& path) const;
    // Every file in the tree, relative to its root.
    std::set<std::string> files() const;

private:
    std::string root_;
};

// A small level: floor, snake start, walls and items as element text.
struct LevelFixture {
    int width = 20, heigth = 16;
    int normalItems = 1;
    float startX = 0, startZ = 0, heading = 0;
    float turningAngle = 90, length = 8, velocity = 2;
    int floorTexture = 0;
    std::vector<std::string> textures;
    std::vector<std::string> fieldElements;  // inside LevelGroupNode, after the floor

    LevelFixture& wall(float x, float z, float w, float d, float angle = 0, int textureID = 0);
    LevelFixture& item(int type, float x, float z, float respawn = 20, float ttl = 5,
                       float amount = 1);
    std::string text() const;
};

// An uncompressed 2 x 2 true-colour TGA of one colour.
std::string tgaImage(unsigned char r, unsigned char g, unsigned char b);
// A short silent 8-bit mono WAV.
std::string wavSound();

// A game in a scratch tree with recorded cues, without any GL context: the
// rules make no GL call. Files the game reads at construction are written
// before makeGame().
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Game& makeGame();
    // Loads `fixture` as a training level and starts the training game.
    void startTraining(const LevelFixture& fixture);
    // Writes encrypted campaign levels and the list, then builds the game.
    void writeCampaign(const std::vector<std::pair<LevelFixture, int>>& levels);
    Snake& snake() { return *game->snakeBody(); }
    // The game's high-score file in the tree.
    std::string scores() const { return tree->folders.highScores(); }
    CSGGroup& field();
    // The normal items of the level, in list order.
    std::vector<Item*> normalItems();
    // Runs frames of dt ms until `done` or `maxFrames`.
    template <class Pred>
    bool runUntil(Pred done, int maxFrames = 2000, int dt = 16) {
        for (int i = 0; i < maxFrames; ++i) {
            game->gameStep(dt);
            if (done()) return true;
        }
        return false;
    }
    // The events the game reported since the last call.
    std::vector<GameEvent> events() { return game->takeEvents(); }
    // The types of events(), for tests that do not look at the values.
    std::vector<GameEventType> eventTypes();

    std::unique_ptr<ScratchTree> tree;
    RecordingSoundCues sound;
    std::unique_ptr<Game> game;
};
