/*
 * Runs the game's rules from the milliseconds handed in: each step moves the clock, then the
 * camera glide, snake and level nodes, then the timed effects. The paused flag is the hinge
 * between states: crashes, finished levels and new games all set it with a message, and the Pause
 * action clears it. What comes next, such as resetting the snake, loading the next level or ending
 * the game, waits for that action. Keys, gamepad and autopilot resume all go through gameAction,
 * and results leave as queued events.
 */
#include "Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "AtomicFile.h"
#include "Autopilot.h"
#include "GameSettingsNode.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SnakeNode.h"
#include "SoundCues.h"
#include "Steering.h"

namespace {
// Degrees that one tilt or turn action adds to or takes from the free camera's pitch or yaw.
constexpr float kFreeCameraStep = 2.5f;
// How long the autopilot leaves a waiting message on screen before it
// presses Space, in milliseconds of game frames.
constexpr int kAutopilotResumeMs = 1000;
}  // namespace

Game::Game(SoundCues& sound, const GameFolders& gameFolders) : folders(gameFolders), sound_(sound) {
    loadHighScores();
    loadCampaignList();
}

Game::~Game() {
    unloadLevel();
}

Snake* Game::snakeBody() const {
    return snake ? &snake->snake : nullptr;
}

std::vector<GameEvent> Game::takeEvents() {
    std::vector<GameEvent> taken;
    // Swapping empties the queue as it hands it over, so each event is delivered once.
    taken.swap(events_);
    return taken;
}

bool Game::startGame(bool isCampaign) {
    if (isCampaign && campaignList.empty()) {
        std::fprintf(stderr, "No campaign levels in '%s'!\n", folders.campaignList().c_str());
        return false;
    }
    if (!isCampaign && !levelReader) return false;
    campaign = isCampaign;
    if (campaign) {
        levelDone = false;
        levelIndex = 0;
        itemsEaten = 0;
        if (!loadCampaignLevel(0)) return false;
    } else {
        message = "Press [SPACE] to start!";
    }
    // The snake is put back before the items are placed, because a snake's body blocks a place.
    if (snake) resetSnake();
    placeItems();
    resetCamera();
    score = 0;
    clearTimedEffects();
    lives = 3;
    running = true;
    // A new game waits with its message on screen; the first Pause action sets it going.
    paused = true;
    crashPending = false;
    autopilotPausedMs_ = 0;
    return true;
}

void Game::gameStep(int dt) {
    advanceClock(dt);
    rulesStep(dt);
    // Kept outside rulesStep, whose early returns for a paused or finished game would otherwise
    // stop the countdown.
    countTimedEffectsDown();
}

void Game::clearTimedEffects() {
    std::fill(effectSeconds.begin(), effectSeconds.end(), 0.0f);
}

// The effects run on the game clock, paused and frozen frames included; the
// first step only starts the count.
void Game::countTimedEffectsDown() {
    if (!effectClockStarted_) {
        effectClockStarted_ = true;
        effectsCountedMs_ = clockMs_;
    }
    // Measured from the clock and not from dt, so time added by advanceClock counts too: 500 ms
    // under the menu and a 16 ms step take off 0.516 seconds.
    const int elapsed = clockMs_ - effectsCountedMs_;
    effectsCountedMs_ = clockMs_;
    for (float& left : effectSeconds) left = std::max(0.0f, left - elapsed * 0.001f);
}

// The camera glides even while paused, so the fly-in and the crash push-back play behind the
// message.
void Game::rulesStep(int dt) {
    glideStep(dt);
    if (paused) {
        // The autopilot plays unattended: it starts, resumes and goes on
        // after a short look at the message (not after a pause by hand).
        if (autopilot && running && message != kPausedMessage) {
            // Adds up over paused frames: at 16 ms a frame the 63rd reaches 1008 ms and presses
            // Pause.
            autopilotPausedMs_ += dt;
            if (autopilotPausedMs_ >= kAutopilotResumeMs) {
                autopilotPausedMs_ = 0;
                gameAction(GameAction::Pause);
            }
        }
        return;
    }
    autopilotPausedMs_ = 0;
    // Tested only once the game is unpaused, so the last crash's message stays up until the player
    // goes on.
    if (lives < 1) {
        gameOver();
        return;
    }
    Snake* s = snakeBody();
    if (!s || !levelReader || !levelReader->levelGroup) return;
    // The snake is reset on the first step after resuming, which leaves it where it crashed while
    // the message shows.
    if (crashPending) {
        resetSnake();
        crashPending = false;
    }
    // Must precede steerAutopilot, which passes this value to the pilot.
    lastStepMs_ = dt;
    if (autopilot) steerAutopilot();
    s->advance(dt);
    // Wrapping comes before the collision pass, so the pass tests the snake where it really ends
    // up.
    if (const LevelFloor* floor = levelReader->floor) {
        if (floor->Width > 0 && floor->Heigth > 0 &&
            s->wrapAround(static_cast<float>(floor->Width), static_cast<float>(floor->Heigth)))
            sound_.play(Cue::Wrap);
    }
    crashPending = updateLevelNodes(*levelReader->levelGroup);
    if (crashPending) crash();
}

// Pausing here makes the next step stop early, leaving crashPending set until the player resumes.
// The score has no lower bound, and only a campaign loses its eaten items.
void Game::crash() {
    crashPushBack();
    lives -= 1;
    score -= 100;
    paused = true;
    if (campaign) itemsEaten = 0;
    report(GameEventType::Crash, lives);
    if (lives >= 1) {
        message = "YOU LOSE A LIFE!! - PRESS SPACE TO RESUME";
    } else {
        sound_.play(Cue::GameOver);
        message = "...GAME OVER";
    }
}

void Game::gameOver() {
    running = false;
    report(GameEventType::GameOver);
    if (!campaign) return;
    const int row = insertHighScore();
    // Row -1 with no problem text means the score earned no row, and no high-score event is sent.
    if (row >= 0)
        report(GameEventType::HighScoreEntered, row);
    else if (!highScoreProblem.empty())
        report(GameEventType::HighScoreNotStored);
}

void Game::levelCompleted() {
    // With five levels the last index is 4. Either way levelDone is set, so the next Pause action
    // calls advanceLevel.
    if (levelIndex == static_cast<int>(campaignList.size()) - 1) {
        sound_.play(Cue::AllStages);
        message = "CONGRATULATIONS, YOU SURPASSED ALL STAGES!!";
    } else {
        sound_.play(Cue::LevelCompleted);
        message = "Level Completed!";
    }
    score += SkillTable::row(skill).levelBonus;
    paused = true;
    levelDone = true;
    report(GameEventType::LevelCompleted, levelIndex);
}

void Game::advanceLevel() {
    levelIndex += 1;
    if (levelIndex >= static_cast<int>(campaignList.size())) {
        // Past the last level the game ends through the lives test: gameAction has already
        // unpaused, so the next rules step calls gameOver.
        lives = -1;
        return;
    }
    const Snake* old = snakeBody();
    // Copied before loading, which replaces the tree that owns the old snake; afterwards `old`
    // serves only as a null test and must not be dereferenced.
    const float carriedLength = old ? old->length : 0.0f;
    if (!loadCampaignLevel(levelIndex)) return;
    resetSnake();
    // Set after resetSnake, so that the carried length is the one that stands.
    if (Snake* s = snakeBody(); s && old) s->length = carriedLength;
    placeItems();
    itemsEaten = 0;
    levelDone = false;
    clearTimedEffects();
    running = true;
    // Undoes the unpausing by the key press that led here, so the new level waits for another one.
    paused = true;
    crashPending = false;
}

void Game::endGame() {
    running = false;
    unloadLevel();
}

void Game::keyPressed(unsigned char key) {
    const int action = actionForKey(characterKey(key));
    // A key with no binding in the current input mode gives -1 and is ignored.
    if (action >= 0) gameAction(GameAction(action));
}

void Game::specialKeyPressed(int key) {
    const int action = actionForKey(specialKey(key));
    if (action >= 0) gameAction(GameAction(action));
}

void Game::padPressed(PadButton button) {
    using A = GameAction;
    const bool relative = steersRelatively();
    switch (button) {
        case PadButton::A:
            gameAction(A::Pause);
            break;
        case PadButton::Left:
            gameAction(relative ? A::TurnLeft : A::Left);
            break;
        case PadButton::Right:
            gameAction(relative ? A::TurnRight : A::Right);
            break;
        case PadButton::Up:
            if (!relative) gameAction(A::Up);
            break;
        case PadButton::Down:
            if (!relative) gameAction(A::Down);
            break;
        default:
            break;
    }
}

bool Game::steersRelatively() const {
    if (relativeInput) return true;
    const Snake* s = snakeBody();
    // Classic arrows need right-angle turns, so a level with 60-degree turns is steered relatively
    // whatever the player chose.
    return s && std::fabs(s->turningAngle - 90.0f) > 0.001f;
}

int Game::actionForKey(int key) const {
    return keys.actionFor(key, steersRelatively());
}

void Game::pause() {
    if (paused) return;
    paused = true;
    message = kPausedMessage;
}

// Works in two parts: pause and camera actions take effect at any time, while the steering actions
// after them need a running, unpaused snake and must fit the current input mode.
void Game::gameAction(GameAction action) {
    using A = GameAction;
    switch (action) {
        case A::Pause:
            paused = !paused;
            if (paused) message = kPausedMessage;
            // Comes after the toggle, because advanceLevel pauses again for a new level and relies
            // on the unpaused state after the last one.
            if (campaign && levelDone) advanceLevel();
            return;
        case A::TiltUp:
            pitch += kFreeCameraStep;
            return;
        case A::TiltDown:
            pitch -= kFreeCameraStep;
            return;
        case A::CameraLeft:
            yaw += kFreeCameraStep;
            return;
        case A::CameraRight:
            yaw -= kFreeCameraStep;
            return;
        case A::Camera:
            followCamera = !followCamera;
            report(GameEventType::SettingChanged);
            return;
        case A::Menu:
        case A::Mute:
            return;
        default:
            break;
    }
    if (paused) return;
    Snake* s = snakeBody();
    if (!s) return;
    // The steering rules take the arrow each action stands for.
    const bool relative = steersRelatively();
    switch (action) {
        case A::TurnLeft:
            if (relative) steer(*s, STEER_KEY_LEFT, true);
            break;
        case A::TurnRight:
            if (relative) steer(*s, STEER_KEY_RIGHT, true);
            break;
        case A::Up:
            if (!relative) steer(*s, STEER_KEY_UP, false);
            break;
        case A::Down:
            if (!relative) steer(*s, STEER_KEY_DOWN, false);
            break;
        case A::Left:
            if (!relative) steer(*s, STEER_KEY_LEFT, false);
            break;
        case A::Right:
            if (!relative) steer(*s, STEER_KEY_RIGHT, false);
            break;
        default:
            break;
    }
}

void Game::resetCamera() {
    const LevelFloor* floor = levelReader ? levelReader->floor : nullptr;
    // Without a floor both sizes are 0, which puts the camera and its target at the origin.
    startFlyIn(camera, glide, floor ? floor->Width : 0, floor ? floor->Heigth : 0);
}

void Game::crashPushBack() {
    const LevelFloor* floor = levelReader ? levelReader->floor : nullptr;
    startPushBack(camera, glide, floor ? floor->Width : 0, floor ? floor->Heigth : 0);
}

// The :: is needed to reach the free function, since this member hides its name.
void Game::glideStep(int dt) {
    ::glideStep(camera, glide, dt);
}

void Game::loadHighScores() {
    highScores = readHighScores(folders.highScores().c_str());
}

int16_t Game::insertHighScore() {
    highScoreProblem.clear();
    const std::string file = folders.highScores();
    std::string why;
    // The folder first: the lock is the folder's.
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos && slash > 0) makeFolders(file.substr(0, slash), why);
    // Another game may have written the table since this one read it: the
    // entry goes into the table as the file holds it now, under the lock.
    const HighScoreLock lock(file);
    std::list<HighScoreEntry> table = readHighScores(file.c_str());
    const int n = static_cast<int>(table.size());
    const int i = highScoreLowerCount(table, score);
    // The table ascends, so position 0 in a full one would be the row dropped again; the fresh
    // table is still kept for display.
    if (i == 0 && n >= kHighScoreRows) {
        highScores = std::move(table);
        return -1;
    }
    auto at = table.begin();
    std::advance(at, i);
    table.insert(at, HighScoreEntry(playerName, score));
    if (table.size() > static_cast<size_t>(kHighScoreRows)) table.pop_front();
    if (!writeHighScores(file.c_str(), table, &why)) {
        // The table shows what is kept: the row is not in it.
        std::fprintf(stderr, "The high scores cannot be stored in %s: %s\n", file.c_str(),
                     why.c_str());
        highScoreProblem = why;
        // Read again because `table` already contains the row that was not stored.
        highScores = readHighScores(file.c_str());
        return -1;
    }
    highScores = std::move(table);
    sound_.play((i == kHighScoreRows || i == n) ? Cue::NewBest : Cue::Entry);
    // Counts from 0 at the top: with three rows and one lower score, i = 1 gives row 2 of 0 to 3.
    // Dropping the lowest row does not change this.
    return static_cast<int16_t>(n - i);
}

void Game::steerAutopilot() {
    Snake* s = snakeBody();
    if (!s || !levelReader || !levelReader->levelGroup) return;
    // Made on first use and then kept, so the same pilot chooses on every later step.
    if (!pilot_) pilot_ = std::make_unique<Autopilot>();
    const LevelFloor* floor = levelReader->floor;
    const float w = floor ? static_cast<float>(floor->Width) : 0.0f;
    const float h = floor ? static_cast<float>(floor->Heigth) : 0.0f;
    // Called just before the snake advances, so a chosen turn already applies to this step's
    // movement.
    switch (pilot_->choose(*s, *levelReader->levelGroup, w, h, lastStepMs_)) {
        case Turn::Left:
            s->turnLeft();
            break;
        case Turn::Right:
            s->turnRight();
            break;
        case Turn::None:
            break;
    }
}
