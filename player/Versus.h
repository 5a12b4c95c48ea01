#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "StartPlaces.h"

class Game;
class Snake;
class SnakeNode;

// A versus match: 2 to 4 snakes on the game's loaded level, each steered by
// a human (from outside, through snakeOf) or by an Autopilot that plays
// against the others. It sits over Game: the level, its items and their
// placement, the game clock and the skill row are the game's; the
// one-snake rules (Game::gameStep) do not run while a match does. The
// match uses the game's own snake as the first rival's; the others are
// added to the level's field and taken off it while out.
//
// The rules, every frame, after all snakes have moved:
// - a head that hits a wall, its own body or another snake's body is out;
//   two heads that meet are both out (all at once: the order of the snakes
//   does not matter);
// - a normal item goes to the snake whose head reaches it; when two heads
//   reach it in the same frame, to the head nearer its centre (on a tie the
//   lower number); it gives the skill row's growth and points to that
//   snake only;
// - a special item acts on the snake that takes it and on no other: an
//   extra life keeps the taker in the round once (it starts again at its
//   start place instead of going out), the no-growth spell stops only the
//   taker's growth, "shorter" shortens the taker, "faster" and "slower"
//   change the taker's speed. A shorter body is room to move in and a
//   slower snake time to steer, at the price of the length that wins a
//   round on time;
// - a round ends when at most one snake is left (that one wins it; none
//   left: nobody does) or when its time runs out (then the longest snake
//   still in wins it; snakes of the same greatest length: nobody does);
// - the match is best of N rounds: it ends once a snake has won more than
//   half of them, or after N rounds; the winner has won the most rounds,
//   then has the higher score; otherwise the match has no winner.
// A snake's score for the match: the points of the food it ate plus
// kRoundWinPoints for every round won.

struct RivalSetup {
    bool computer = true;
    PilotSkill skill = PilotSkill::Normal;
};

struct VersusSetup {
    std::vector<RivalSetup> rivals;  // 2 to 4 snakes
    int bestOf = 3;                  // N rounds at most, 1 or more
    int roundMs = 120000;            // a round's time limit, game milliseconds
};

// The colour of each snake of a match, by its number (the HUD's and the
// scene's), and a word for it.
struct RivalColour {
    const char* name;
    float r, g, b;
};
constexpr int kMostRivals = 4;
constexpr int kFewestRivals = 2;
extern const RivalColour kRivalColours[kMostRivals];

struct Rival {
    RivalSetup setup;
    SnakeNode* node = nullptr;          // the snake's node (in the field while in)
    std::unique_ptr<SnakeNode> parked;  // holds the node while it is out of the field
    StartPlace start;
    bool in = false;  // still in the round
    int spareLives = 0;
    std::vector<float> effectSeconds;  // by the kind's place in itemKinds()
    int score = 0;
    int roundsWon = 0;
    int itemsEaten = 0;
    std::unique_ptr<Autopilot> pilot;  // computer snakes
};

enum class VersusEventType {
    Out,        // rival: a snake left the round; cause: why
    Respawned,  // rival: a spare life brought a snake back to its start
    RoundOver,  // rival: the round's winner, -1 none
    MatchOver,  // rival: the match's winner, -1 none
};

// What put a snake out (or cost it a spare life).
enum class OutCause { None, Wall, OwnBody, RivalBody, HeadOn };

struct VersusEvent {
    VersusEventType type;
    int rival;  // 0-based, or -1
    int round;  // 1-based
    OutCause cause = OutCause::None;
};

class Versus {
public:
    static constexpr int kRoundWinPoints = 100;

    // The match on `game`'s loaded level; start() begins it.
    Versus(Game& game, VersusSetup setup);
    ~Versus();
    Versus(const Versus&) = delete;
    Versus& operator=(const Versus&) = delete;

    // Places the snakes and starts the first round. False, with the reason in
    // `why`, when no level is loaded, the number of snakes or rounds is out
    // of range, or the level has too few free start places.
    bool start(std::string& why);
    // One frame of dt game milliseconds: the game clock moves on, computer
    // snakes choose, every snake moves, then the rules above. Nothing
    // happens once the match is over or when the game's level changed
    // since start().
    void step(int dt);

    bool over() const { return over_; }
    // The match's winner (0-based) once over, -1 for none.
    int winner() const { return winner_; }
    int roundsPlayed() const { return roundsPlayed_; }
    // The round in play (1-based).
    int round() const { return roundsPlayed_ + (over_ ? 0 : 1); }
    int roundElapsedMs() const { return roundMs_; }
    const VersusSetup& setup() const { return setup_; }
    const std::vector<Rival>& rivals() const { return rivals_; }
    Snake& snakeOf(int rival);
    int inCount() const;
    std::vector<VersusEvent> takeEvents();
    // The line --summary prints once a match ends:
    // "versus: rounds=R winner=W scores=S1,S2,..." (W 1-based, 0 for none).
    std::string summaryLine() const;

private:
    void startRound();
    void placeSnake(Rival& rival);
    void takeOut(int index, OutCause cause);
    void putIn(Rival& rival);
    void steerComputers(int dt);
    void moveSnakes(int dt);
    void collide();
    void eatItems();
    void endRoundIfDone();
    void endMatch();
    void report(VersusEventType type, int rival, OutCause cause = OutCause::None) {
        events_.push_back({type, rival, round(), cause});
    }
    float floorWidth() const;
    float floorHeigth() const;

    Game& game_;
    VersusSetup setup_;
    std::vector<Rival> rivals_;
    std::vector<VersusEvent> events_;
    unsigned levelSerial_ = 0;
    bool started_ = false;
    bool over_ = false;
    int winner_ = -1;
    int roundsPlayed_ = 0;
    int roundMs_ = 0;
};

// Plays an unattended match (every snake a computer's) on `game`'s loaded
// level with a fixed time step, at most `maxFrames` frames. Returns false with
// `why` when the match cannot start; otherwise true, and `versus` holds the
// match (over, unless the frames ran out first).
bool runVersusMatch(Game& game, const VersusSetup& setup, int dtMs, long maxFrames,
                    std::unique_ptr<Versus>& versus, std::string& why);
