#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Camera.h"
#include "CampaignCodec.h"
#include "GameEvent.h"
#include "GameFolders.h"
#include "HighScores.h"
#include "ItemKinds.h"
#include "KeyBindings.h"
#include "PadButton.h"
#include "SkillTable.h"

class Autopilot;
class CSGGroup;
class Item;
class LevelReader;
class SnakeNode;
class Snake;
class SoundCues;

// The message of a game paused by the player or by the window losing focus
// (the HUD says which key goes on).
constexpr const char* kPausedMessage = "[     PAUSED     ]";

// The player's central object: the loaded level and its snake, score, lives,
// the campaign position, the rules step of every game frame and the text shown
// while the game waits for the player. The rules make no GL call (GameScene
// draws) and read no clock: time comes only from the milliseconds handed to
// gameStep and advanceClock. What happens is reported as GameEvents.
class Game {
public:
    // Reads the high-score file and the campaign list from `folders`.
    Game(SoundCues& sound, const GameFolders& folders);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Where the game reads its levels and writes its high scores.
    const GameFolders folders;
    std::list<HighScoreEntry> highScores;  // ascending by score, as the file holds them
    // Why the last score that earned a row could not be stored (empty: it was,
    // or it earned none).
    std::string highScoreProblem;
    std::unique_ptr<LevelReader> levelReader;  // none when no level is loaded
    SnakeNode* snake = nullptr;                // a child of the level group; owned by the tree

    Camera camera;
    CameraGlide glide;
    bool followCamera = false;
    bool relativeInput = false;
    bool running = false;
    bool campaign = false;
    bool paused = false;
    // Pauses a running level with the pause message (the player's pause key
    // goes on); a game paused already keeps its message.
    void pause();
    std::string message;
    // The timed effects of special items (ItemKinds.h): the seconds each
    // kind's effect has left on the game clock, by the kind's place in
    // itemKinds(), 0 where none runs. Counted down at the end of every
    // game step; the heads-up display lists those running.
    std::vector<float> effectSeconds = std::vector<float>(itemKinds().size(), 0.0f);
    float& effectSecondsOf(int kind) { return effectSeconds[size_t(itemKindIndex(kind))]; }
    void clearTimedEffects();
    // The no-growth spell's seconds left (its entry of effectSeconds): food
    // makes the snake no longer while it runs.
    float& noGrowthSeconds = effectSecondsOf(ITEM_NO_GROWTH);
    float minimumLength = 0;
    int score = 0;
    int lives = 0;
    std::vector<CampaignEntry> campaignList;
    int levelIndex = 0;
    int goal = 0;
    int itemsEaten = 0;
    bool levelDone = false;
    int skill = 0;  // row of SkillTable: 0 Easy .. 3 Nightmare
    bool crashPending = false;

    // State kept for the whole run: free-camera pitch and yaw in degrees (W, S,
    // A, D) and the player's name (at most 9 characters; the menu sets it).
    float pitch = 0;
    float yaw = 0;
    std::string playerName;
    // Which key does what (the Controls page changes them).
    KeyBindings keys;

    // The snake steers itself (and resumes after a pause message).
    bool autopilot = false;

    // --- Game states and rules ---
    // Starts a campaign (true) or a training game on the loaded level (false).
    // A campaign with an empty campaign list is refused: says so on
    // standard error, returns false and changes nothing (the menu can test
    // hasCampaign() first).
    bool startGame(bool isCampaign);
    bool hasCampaign() const { return !campaignList.empty(); }
    // The rules step of one game frame; dt in milliseconds. The game clock
    // moves on by dt first; the timed effects count down last, by the
    // clock's time since the previous step (frozen time under the menu too).
    void gameStep(int dt);
    // A frame in which the game is frozen under the menu: only the clock
    // moves on, so special items and the timed effects go on counting.
    void advanceClock(int dt) { clockMs_ += dt; }
    // The game clock: milliseconds handed to gameStep and advanceClock.
    int clockMilliseconds() const { return clockMs_; }
    // The game clock in seconds: the clock of the special items and of the
    // level's animation.
    float clockSeconds() const { return clockMs_ * 0.001f; }
    // What happened since the last call, in order.
    std::vector<GameEvent> takeEvents();
    // Changes whenever a level is loaded or unloaded, so that the scene
    // knows when to prepare the GL side of the level anew.
    unsigned levelSerial() const { return levelSerial_; }
    // Keys as GLUT hands them, done as the key bindings say.
    void keyPressed(unsigned char key);
    // GLUT special-key codes: F2 = 2, left 100, up 101, right 102, down 103.
    void specialKeyPressed(int key);
    // Does what a key (or a gamepad button) bound to `action` does in play.
    // The menu and mute actions belong to the shell and do nothing here.
    void gameAction(GameAction action);
    // A gamepad press in play: the directions steer in both input modes
    // (Left and Right turn in Relative input), A starts and pauses. Start
    // (the menu) belongs to the shell.
    void padPressed(PadButton button);
    // The action a key code (KeyBindings' numbering) does in the current
    // input mode, or -1: Relative input also where the level's turning angle
    // leaves no Classic steering.
    int actionForKey(int key) const;
    // Whether the snake is steered relatively now (the chosen mode, or a
    // level whose turning angle is not 90 degrees).
    bool steersRelatively() const;
    void levelCompleted();
    void advanceLevel();
    void endGame();

    // --- Campaign and level loading ---
    void loadCampaignList();
    // Decrypts (in memory) and loads campaign level `index`; sets goal and
    // message. On a damaged level prints the error, reports
    // CampaignLevelUnreadable and returns false; a decrypted level that does
    // not parse is handled as loadLevelFile does.
    bool loadCampaignLevel(int index);
    // Replaces the loaded level (no GL: GameScene::prepare follows) by the
    // file at `path` (as given: a command line's file is relative to the
    // working directory). When the file cannot be read prints the message, reports LevelUnreadable
    // and returns false (no level is loaded then).
    bool loadLevelFile(const char* path);
    // Replaces the loaded level by the level file `text` (`name` names it in
    // messages), as loadLevelFile does a file; false (no level loaded, nothing
    // reported) when it does not read.
    bool loadLevelText(const std::string& name, const std::string& text) {
        return readLevel(name.c_str(), &text);
    }
    // Loading prints nothing: neither what the reader said nor food that
    // found no place (for a program that reads one level many times).
    bool quiet = false;
    void unloadLevel();
    void resetSnake();
    void placeItems();
    void placeItems(CSGGroup& group);
    // Special items start hidden, each back within half its respawn time.
    void hideSpecialItems(CSGGroup& group);

    // --- High scores ---
    void loadHighScores();
    // Enters the score under playerName into the table as the file holds it
    // now (another game may have added rows since this one read it), under
    // the table's lock. Returns the new row counted from the top, or -1 when
    // the score does not enter the table or the table cannot be written (then
    // highScoreProblem says why, and highScores holds what the file keeps).
    int16_t insertHighScore();

    // --- Camera ---
    void resetCamera();
    void crashPushBack();
    void glideStep(int dt);

    // --- Collisions and items ---
    // The level pass over `group`: walls, the snake's own body, items. True
    // when the snake crashed.
    bool updateLevelNodes(CSGGroup& group);
    // Gives a normal item a random free place: its whole ball on the floor,
    // nothing covering it, and a snake's width (the head's diameter) between
    // its ball and every wall, so that a head gets to it. Where no draw
    // leaves that room beside the walls, the first free place drawn will do.
    // Gives up after a bounded number of draws (keeping the last place drawn)
    // and returns false then. Each draw tests the item against every node of
    // the field: `work` is the number of such tests the caller still allows,
    // and is reduced by the tests made (one placement alone may make
    // kPlacementWork).
    bool placeNormalItem(Item& item, long* work = nullptr);
    // Whether a wall, another item or a snake in `group` covers the item's ball.
    bool isPlacementBlocked(CSGGroup& group, const Item& item) const;

    // The loaded level's snake, or nullptr.
    Snake* snakeBody() const;

    static constexpr int kPlacementAttempts = 10000;
    // Node tests a placement, and all the placements of a level's load
    // together, may make: some tens of milliseconds.
    static constexpr long kPlacementWork = 4'000'000;

private:
    // Loads a plain level file, or the level `text` when given (`path` then
    // only names it), without reporting a failure.
    bool readLevel(const char* path, const std::string* text = nullptr);
    void crash();
    void gameOver();
    void rulesStep(int dt);
    void countTimedEffectsDown();
    void report(GameEventType type, int value = 0) { events_.push_back({type, value}); }
    void steerAutopilot();

    SoundCues& sound_;
    int clockMs_ = 0;
    bool effectClockStarted_ = false;
    int effectsCountedMs_ = 0;
    std::vector<GameEvent> events_;
    unsigned levelSerial_ = 0;
    int autopilotPausedMs_ = 0;
    std::unique_ptr<Autopilot> pilot_;
    int lastStepMs_ = 0;
};
