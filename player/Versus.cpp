/*
 * Runs a match of two to four snakes on the game's loaded level, round after round, until one
 * snake has won enough rounds or all rounds are played. start() checks the setup and builds the
 * rivals; each step() then steers, moves, collides, feeds and finally judges the round. A snake's
 * node belongs either to the level's group or to its rival's parked pointer, and moving it between
 * them is how a snake enters or leaves play. Once the level's serial differs from the one noted at
 * the start, step() does nothing and the destructor leaves the level alone.
 */
#include "Versus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "ForEachNode.h"
#include "Game.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "ItemEffects.h"
#include "ItemKinds.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "SkillTable.h"
#include "SnakeNode.h"
#include "Wall.h"

const RivalColour kRivalColours[kMostRivals] = {
    {"green", 0.35f, 0.85f, 0.35f},
    {"red", 0.95f, 0.30f, 0.25f},
    {"blue", 0.30f, 0.55f, 1.00f},
    {"yellow", 0.95f, 0.85f, 0.25f},
};

namespace {
// Hands the node's ownership from the group to the caller, so dropping the result deletes the
// snake. Gives null when the node is not a direct child of the group.
std::unique_ptr<SnakeNode> detach(CSGGroup& group, SnakeNode* node) {
    auto& children = group.children;
    const auto it = std::find_if(children.begin(), children.end(),
                                 [node](const auto& child) { return child.get() == node; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<CSGNode> owned = std::move(*it);
    children.erase(it);
    return std::unique_ptr<SnakeNode>(static_cast<SnakeNode*>(owned.release()));
}

// Tests each head against the other snake's head and snout circles, in both directions, so the
// order of the arguments does not matter; collide() relies on that.
bool headsMeet(const Snake& a, const Snake& b) {
    return a.headHits(b.headCircle.centreX, b.headCircle.centreZ, b.headCircle.radius) ||
           a.headHits(b.snoutCircle.centreX, b.snoutCircle.centreZ, b.snoutCircle.radius) ||
           b.headHits(a.headCircle.centreX, a.headCircle.centreZ, a.headCircle.radius) ||
           b.headHits(a.snoutCircle.centreX, a.snoutCircle.centreZ, a.snoutCircle.radius);
}

bool headHitsBody(const Snake& head, const Snake& body) {
    for (const auto& segment : body.segments)
        if (head.headHitsSegment(*segment)) return true;
    return false;
}

float headDistance(const Snake& s, const Item& item) {
    return std::hypot(s.boundCircle.centreX - item.x, s.boundCircle.centreZ - item.z);
}
}  // namespace

Versus::Versus(Game& game, VersusSetup setup) : game_(game), setup_(std::move(setup)) {}

Versus::~Versus() {
    // The game gets its level back as it had it: its own snake in the field,
    // the rivals' snakes gone.
    if (!started_ || game_.levelSerial() != levelSerial_ || !game_.levelReader ||
        !game_.levelReader->levelGroup)
        return;
    CSGGroup& field = *game_.levelReader->levelGroup;
    for (size_t i = 0; i < rivals_.size(); ++i) {
        Rival& r = rivals_[i];
        // Rival 0 uses the game's own snake, which must return to the field if it is parked. The
        // others were made for the match: one in the field is deleted here, a parked one along
        // with its Rival.
        if (i == 0) {
            if (r.parked) field.append(std::move(r.parked));
        } else if (!r.parked) {
            detach(field, r.node);
        }
    }
}

float Versus::floorWidth() const {
    const LevelFloor* floor = game_.levelReader ? game_.levelReader->floor : nullptr;
    return floor ? static_cast<float>(floor->Width) : 0.0f;
}

float Versus::floorHeigth() const {
    const LevelFloor* floor = game_.levelReader ? game_.levelReader->floor : nullptr;
    return floor ? static_cast<float>(floor->Heigth) : 0.0f;
}

// Makes every check before it touches the rivals, so a refused start leaves the match unstarted
// with the reason in `why`, and may be tried again once a level is loaded.
bool Versus::start(std::string& why) {
    if (started_) {
        why = "the match has started already";
        return false;
    }
    const int n = static_cast<int>(setup_.rivals.size());
    if (n < kFewestRivals || n > kMostRivals) {
        why = "a match has 2 to 4 snakes";
        return false;
    }
    if (setup_.bestOf < 1) {
        why = "a match has at least one round";
        return false;
    }
    if (setup_.roundMs <= 0) {
        why = "a round needs a time limit";
        return false;
    }
    if (!game_.levelReader || !game_.levelReader->levelGroup || !game_.levelReader->gameSettings ||
        !game_.snake) {
        why = "no level is loaded";
        return false;
    }
    LevelReader& level = *game_.levelReader;
    const std::vector<StartPlace> places =
        deriveStartPlaces(*level.gameSettings, *level.levelGroup, floorWidth(), floorHeigth(), n);
    if (static_cast<int>(places.size()) < n) {
        char text[96];
        std::snprintf(text, sizeof text, "the level has room for %d snakes, not %d",
                      static_cast<int>(places.size()), n);
        why = text;
        return false;
    }
    const GameSettingsNode& g = *level.gameSettings;
    rivals_.clear();
    rivals_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Rival& r = rivals_[size_t(i)];
        r.setup = setup_.rivals[size_t(i)];
        r.start = places[size_t(i)];
        r.effectSeconds.assign(itemKinds().size(), 0.0f);
        if (r.setup.computer) r.pilot = std::make_unique<Autopilot>();
        // The first snake's node already stands in the level; the others begin parked and enter
        // the field in startRound(). `node` keeps pointing at the same object whichever side owns
        // it.
        if (i == 0) {
            r.node = game_.snake;
        } else {
            auto node =
                std::make_unique<SnakeNode>(r.start.position, r.start.heading, g.snakeTurningAngle,
                                            g.snakeInitialLength, g.snakeInitialVelocity);
            r.node = node.get();
            r.parked = std::move(node);
        }
        r.in = true;
    }
    levelSerial_ = game_.levelSerial();
    started_ = true;
    startRound();
    return true;
}

Snake& Versus::snakeOf(int rival) {
    return rivals_.at(size_t(rival)).node->snake;
}

int Versus::inCount() const {
    return static_cast<int>(
        std::count_if(rivals_.begin(), rivals_.end(), [](const Rival& r) { return r.in; }));
}

std::vector<VersusEvent> Versus::takeEvents() {
    std::vector<VersusEvent> taken;
    taken.swap(events_);
    return taken;
}

// Serves both a new round and a respawn: length, speed and running effects start afresh, while
// score and round wins stay. On "Hard" an initial velocity of 6 becomes 10.
void Versus::placeSnake(Rival& r) {
    const GameSettingsNode& g = *game_.levelReader->gameSettings;
    const float speed = g.snakeInitialVelocity + SkillTable::row(game_.skill).speedBonus;
    r.node->snake.reset(r.start.position, r.start.heading, g.snakeInitialLength, speed);
    std::fill(r.effectSeconds.begin(), r.effectSeconds.end(), 0.0f);
}

void Versus::putIn(Rival& r) {
    if (r.parked) game_.levelReader->levelGroup->append(std::move(r.parked));
}

// The node is parked rather than deleted, so the next round can put it back and `node` stays valid
// meanwhile.
void Versus::takeOut(int index, OutCause cause) {
    Rival& r = rivals_[size_t(index)];
    r.in = false;
    if (!r.parked) r.parked = detach(*game_.levelReader->levelGroup, r.node);
    report(VersusEventType::Out, index, cause);
}

// Brings back the snakes that went out. Spare lives do not carry over from the last round; scores,
// round wins and items eaten do.
void Versus::startRound() {
    roundMs_ = 0;
    for (Rival& r : rivals_) {
        putIn(r);
        placeSnake(r);
        r.in = true;
        r.spareLives = 0;
    }
    CSGGroup& field = *game_.levelReader->levelGroup;
    game_.placeItems(field);
    game_.hideSpecialItems(field);
}

void Versus::step(int dt) {
    if (!started_ || over_ || game_.levelSerial() != levelSerial_ || !game_.levelReader) return;
    dt = std::max(dt, 0);
    game_.advanceClock(dt);
    roundMs_ += dt;
    // Timers stop at exactly 0, the value eatItems() compares with; a dt of 16 takes off 0.016
    // seconds.
    for (Rival& r : rivals_)
        for (float& left : r.effectSeconds) left = std::max(0.0f, left - dt * 0.001f);
    // The order matters. All snakes move before any is tested, so crashes are judged on positions
    // of the same moment; a snake that goes out in collide() can no longer eat; and effects gained
    // in eatItems() lose no time this frame, as the timers have already run down.
    steerComputers(dt);
    moveSnakes(dt);
    collide();
    eatItems();
    endRoundIfDone();
}

// All pilots choose before moveSnakes(), so none sees a rival that has already moved this frame.
// The list of others is rebuilt for each pilot, since it leaves out the pilot's own snake and
// those that are out.
void Versus::steerComputers(int dt) {
    const float w = floorWidth(), h = floorHeigth();
    std::vector<const Snake*> others;
    for (size_t i = 0; i < rivals_.size(); ++i) {
        Rival& r = rivals_[i];
        if (!r.in || !r.pilot) continue;
        others.clear();
        for (size_t j = 0; j < rivals_.size(); ++j)
            if (j != i && rivals_[j].in) others.push_back(&rivals_[j].node->snake);
        Snake& s = r.node->snake;
        r.pilot->setRivals(others, r.setup.skill);
        switch (r.pilot->choose(s, *game_.levelReader->levelGroup, w, h, dt)) {
            case Turn::Left:
                s.turnLeft();
                break;
            case Turn::Right:
                s.turnRight();
                break;
            case Turn::None:
                break;
        }
    }
}

void Versus::moveSnakes(int dt) {
    const float w = floorWidth(), h = floorHeigth();
    for (Rival& r : rivals_) {
        if (!r.in) continue;
        Snake& s = r.node->snake;
        s.advance(dt);
        if (w > 0 && h > 0) s.wrapAround(w, h);
    }
}

// Works in two passes: the first finds a cause for each snake, the second respawns or removes.
// Removing a snake at once would spare a rival that ran into it in the same frame, and the outcome
// would depend on the snakes' order.
void Versus::collide() {
    std::vector<CollisionRectangle> walls;
    forEachNode(std::as_const(*game_.levelReader->levelGroup), [&](const CSGNode& node) {
        if (const auto* w = nodeAs<Wall>(node))
            walls.push_back(wallRectangle(w->x, w->z, w->width, w->depth, w->orientationAngle));
    });
    const size_t n = rivals_.size();
    // The cause of each snake's crash this frame; a head-on meeting counts
    // before anything else.
    std::vector<OutCause> hit(n, OutCause::None);
    for (size_t i = 0; i < n; ++i) {
        if (!rivals_[i].in) continue;
        const Snake& s = rivals_[i].node->snake;
        // Apart from a head-on meeting, the first cause found stands: own body, then wall, then a
        // rival's body.
        if (s.checkSelfCollision()) hit[i] = OutCause::OwnBody;
        for (const CollisionRectangle& r : walls)
            if (hit[i] == OutCause::None && s.headHits(r)) hit[i] = OutCause::Wall;
        for (size_t j = 0; j < n; ++j) {
            if (j == i || !rivals_[j].in) continue;
            const Snake& other = rivals_[j].node->snake;
            if (headsMeet(s, other)) {
                // Marks both snakes. The self test may overwrite the mark when the loop reaches j,
                // but the same meeting is then found again from the other side and restores it.
                hit[i] = hit[j] = OutCause::HeadOn;
            } else if (hit[i] == OutCause::None && headHitsBody(s, other)) {
                hit[i] = OutCause::RivalBody;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (hit[i] == OutCause::None) continue;
        Rival& r = rivals_[i];
        if (r.spareLives > 0) {
            r.spareLives -= 1;
            placeSnake(r);
            report(VersusEventType::Respawned, int(i), hit[i]);
        } else {
            takeOut(int(i), hit[i]);
        }
    }
}

void Versus::eatItems() {
    const SkillRow& row = SkillTable::row(game_.skill);
    const float t = game_.clockSeconds();
    const int noGrowth = itemKindIndex(ITEM_NO_GROWTH);
    // The snake whose head reaches the item, nearest its centre first; -1.
    auto taker = [this](const Item& item) {
        int best = -1;
        float bestDistance = 0;
        for (size_t i = 0; i < rivals_.size(); ++i) {
            if (!rivals_[i].in) continue;
            const Snake& s = rivals_[i].node->snake;
            if (!s.headHits(item.x, item.z, item.size)) continue;
            const float d = headDistance(s, item);
            // When two heads are equally near, the lower index takes the item.
            if (best < 0 || d < bestDistance) {
                best = int(i);
                bestDistance = d;
            }
        }
        return best;
    };
    forEachNode(*game_.levelReader->levelGroup, [&](CSGNode& node) {
        auto* item = nodeAs<Item>(node);
        if (!item || !item->knownType()) return;
        if (item->itemType == ITEM_NORMAL) {
            const int k = taker(*item);
            if (k < 0) return;
            Rival& r = rivals_[size_t(k)];
            // A running no-growth effect withholds only the length; the points and the count still
            // come.
            if (r.effectSeconds[size_t(noGrowth)] == 0) r.node->snake.length += row.growth;
            r.score += row.points;
            r.itemsEaten += 1;
            game_.placeNormalItem(*item);
            return;
        }
        // The last callback leaves the taker's index in k, so the effect goes to the snake found
        // during this step.
        int k = -1;
        const SpecialItemChange change = stepSpecialItem(
            *item, t,
            [&] {
                for (const Rival& r : rivals_)
                    if (r.in && (r.node->snake.bodyOverlapsCircle(item->x, item->z, item->size) ||
                                 r.node->snake.headHits(item->x, item->z, item->size)))
                        return true;
                return false;
            },
            [&] { return (k = taker(*item)) >= 0; });
        if (change == SpecialItemChange::Taken) {
            Rival& r = rivals_[size_t(k)];
            applyItemEffect(
                ItemTaker{r.node->snake, r.spareLives, r.effectSeconds, game_.minimumLength},
                *item);
        }
    });
}

// A last snake left wins even if time runs out in the same frame. With none left, as when the last
// two meet head-on, the round has no winner but still counts as played.
void Versus::endRoundIfDone() {
    const int left = inCount();
    const bool timeUp = roundMs_ >= setup_.roundMs;
    if (left > 1 && !timeUp) return;
    int roundWinner = -1;
    if (left == 1) {
        for (size_t i = 0; i < rivals_.size(); ++i)
            if (rivals_[i].in) roundWinner = int(i);
    } else if (left > 1) {
        // Time is up: the longest snake still in, if only one is longest.
        float longest = -1;
        bool tie = false;
        for (size_t i = 0; i < rivals_.size(); ++i) {
            if (!rivals_[i].in) continue;
            const float length = rivals_[i].node->snake.length;
            // A longer snake clears an earlier tie: lengths 5, 5, 7 give the third snake the
            // round, while 5, 7, 7 give it to nobody.
            if (length > longest) {
                longest = length;
                roundWinner = int(i);
                tie = false;
            } else if (length == longest) {
                tie = true;
            }
        }
        if (tie) roundWinner = -1;
    }
    if (roundWinner >= 0) {
        rivals_[size_t(roundWinner)].roundsWon += 1;
        rivals_[size_t(roundWinner)].score += kRoundWinPoints;
    }
    report(VersusEventType::RoundOver, roundWinner);
    roundsPlayed_ += 1;
    // More than half the rounds: best of 5 needs 3. Rounds without a winner may leave everyone
    // short of that, so the match also ends after bestOf rounds.
    const int needed = setup_.bestOf / 2 + 1;
    const bool decided = std::any_of(rivals_.begin(), rivals_.end(),
                                     [needed](const Rival& r) { return r.roundsWon >= needed; });
    if (decided || roundsPlayed_ >= setup_.bestOf)
        endMatch();
    else
        startRound();
}

// Ranks by round wins, then by score. With one win each, scores of 120 and 90 make the first snake
// the winner; 120 and 120 leave the match without one.
void Versus::endMatch() {
    over_ = true;
    winner_ = -1;
    for (size_t i = 0; i < rivals_.size(); ++i) {
        const Rival& r = rivals_[i];
        if (winner_ < 0) {
            winner_ = int(i);
            continue;
        }
        const Rival& w = rivals_[size_t(winner_)];
        if (r.roundsWon > w.roundsWon || (r.roundsWon == w.roundsWon && r.score > w.score))
            winner_ = int(i);
    }
    // A winner must stand alone.
    for (size_t i = 0; i < rivals_.size(); ++i) {
        const Rival& r = rivals_[i];
        const Rival& w = rivals_[size_t(winner_)];
        if (int(i) != winner_ && r.roundsWon == w.roundsWon && r.score == w.score) {
            // The loop must stop here, because each pass uses winner_ as an index.
            winner_ = -1;
            break;
        }
    }
    events_.push_back({VersusEventType::MatchOver, winner_, roundsPlayed_});
}

// Snakes are counted from 1 here, so winner=0 means that nobody won.
std::string Versus::summaryLine() const {
    std::string line = "versus: rounds=" + std::to_string(roundsPlayed_) +
                       " winner=" + std::to_string(winner_ + 1) + " scores=";
    for (size_t i = 0; i < rivals_.size(); ++i) {
        if (i) line += ',';
        line += std::to_string(rivals_[i].score);
    }
    return line;
}

bool runVersusMatch(Game& game, const VersusSetup& setup, int dtMs, long maxFrames,
                    std::unique_ptr<Versus>& versus, std::string& why) {
    // Made before the checks, so the caller holds a Versus even when the result is false. True
    // means only that the match started: if maxFrames runs out first, over() is still false.
    versus = std::make_unique<Versus>(game, setup);
    if (dtMs <= 0) {
        why = "the time step must be positive";
        return false;
    }
    if (!versus->start(why)) return false;
    for (long frame = 0; frame < maxFrames && !versus->over(); ++frame) versus->step(dtMs);
    return true;
}
