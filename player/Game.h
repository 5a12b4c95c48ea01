#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Camera.h"
#include "CampaignCodec.h"
#include "HighScores.h"
#include "SkillTable.h"
#include "TextureTable.h"

// A campaign level is decrypted into this plain file, read, and removed.
constexpr const char* kDecryptedLevelFile = "../Levels/temp.dat";

class Autopilot;
class CSGGroup;
class Item;
class LevelReader;
class Platform;
class SnakeNode;
class Snake;
class SoundCues;

// What the game asks of the menu and the heads-up display. The shell wires
// these to its Menu and HUD; any hook left empty is skipped (except `quit`,
// which falls back to Platform::quit(0)).
struct GameHooks {
    // Game over: open the menu (Menu::toggleMenu).
    std::function<void()> toggleMenu;
    // endGame: show the main menu (Menu::buildMainMenu).
    std::function<void()> buildMainMenu;
    // A campaign score entered the table: the menu command "Hi-Scores", then
    // select `row` (0 = the highest score).
    std::function<void(int row)> showHighScores;
    // A campaign level could not be decrypted: the menu command "Quit".
    std::function<void()> quit;
    // Last step of renderView: the heads-up display.
    std::function<void()> drawHud;
};

// The player's central object: the loaded level and its snake, score, lives,
// the campaign position, the rules step of every game frame and the text shown
// while the game waits for the player.
class Game {
public:
    // Reads the high-score file and the campaign list.
    Game(Platform& platform, SoundCues& sound);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- Level resources (filled by the level loading) ---
    TextureTable textures;  // the level's textures, the fallback and the items' sphere map
    GLuint itemTexture = 0;  // textures.itemSphereMap(), given to every item
    GLuint itemLists[2] = {0, 0};  // an item's sphereList and cubeList, shared by all items

    std::list<HighScoreEntry> highScores;  // ascending by score
    std::unique_ptr<LevelReader> levelReader;  // none when no level is loaded
    SnakeNode* snake = nullptr;                // a child of the level group; owned by the tree

    Camera camera;
    CameraGlide glide;
    bool followCamera = false;
    bool relativeInput = false;
    bool running = false;
    bool campaign = false;
    bool paused = false;
    std::string message;
    float noGrowthSeconds = 0;
    float minimumLength = 0;
    int score = 0;
    int lives = 0;
    std::vector<CampaignEntry> campaignList;
    int levelIndex = 0;
    int goal = 0;
    int itemsEaten = 0;
    int levelDone = 0;
    int skill = 0;  // row of SkillTable: 0 Easy .. 3 Nightmare
    bool crashPending = false;

    // State kept for the whole run: free-camera pitch and yaw in degrees (W, S,
    // A, D) and the player's name (at most 9 characters; the menu sets it).
    float pitch = 0;
    float yaw = 0;
    std::string playerName;

    // Skin and head textures of the snake, loaded by the shell at start-up and
    // handed to every snake the game creates.
    GLuint snakeSkinTexture = 0;
    GLuint snakeHeadTexture = 0;

    // The snake steers itself (and resumes after a pause message).
    bool autopilot = false;

    GameHooks hooks;

    // --- Game states and rules ---
    // Starts a campaign (true) or a training game on the loaded level (false).
    // A campaign with an empty campaign list is refused: returns false and
    // changes nothing (the menu can test hasCampaign() first).
    bool startGame(bool isCampaign);
    bool hasCampaign() const { return !campaignList.empty(); }
    // The rules step of one game frame; dt in milliseconds.
    void gameStep(int dt);
    // Camera, clip planes, the level's scene graph, then hooks.drawHud.
    void renderView();
    void keyPressed(unsigned char key);
    // GLUT special-key codes: F2 = 2, left 100, up 101, right 102, down 103.
    void specialKeyPressed(int key);
    void levelCompleted();
    void advanceLevel();
    void endGame();

    // --- Campaign and level loading ---
    void loadCampaignList();
    // Decrypts and loads campaign level `index`; sets goal and message. On a
    // damaged level prints the error, removes the temporary file, performs
    // hooks.quit and returns false; a decrypted level that does not parse is
    // removed too, then handled as loadLevelFile does (exit code 1).
    bool loadCampaignLevel(int index);
    // Replaces the loaded level. When the file cannot be read prints the
    // message, asks the platform to quit with exit code 1 and returns false
    // (no level is loaded then).
    bool loadLevelFile(const char* path);
    void unloadLevel();
    void bindLevelTextures(CSGGroup& group);
    void resetSnake();
    void placeItems();
    void placeItems(CSGGroup& group);

    // --- High scores ---
    void loadHighScores();
    // Enters the score under playerName; the new row counted from the top, or
    // -1 when the score does not enter the table.
    int16_t insertHighScore();

    // --- Camera ---
    void resetCamera();
    void crashPushBack();
    void glideStep(int dt);

    // --- Collisions and items ---
    // The level pass over `group`: walls, the snake's own body, items. True
    // when the snake crashed.
    bool updateLevelNodes(CSGGroup& group);
    // Gives a normal item a random free place. Gives up after a bounded number
    // of draws (keeping the last place drawn) and returns false then.
    bool placeNormalItem(Item& item);
    bool isPlacementBlocked(CSGGroup& group, const Item& item) const;

    // The loaded level's snake, or nullptr.
    Snake* snakeBody() const;
    // Seconds since start-up: the clock of the special items.
    float clockSeconds() const;

    static constexpr int kPlacementAttempts = 10000;

private:
    // Loads a plain level file without reporting a failure.
    bool readLevel(const char* path);
    void crash();
    void gameOver();
    void applyItemEffect(Item& item);
    void shareItemLists(Item& item);
    void steerAutopilot();

    Platform& platform_;
    SoundCues& sound_;
    bool renderClockStarted_ = false;
    int renderPrevious_ = 0;
    int autopilotPausedMs_ = 0;
    std::unique_ptr<Autopilot> pilot_;
    int lastStepMs_ = 0;
};
