/*
 * Plays a level repeatedly in silent games steered by the autopilot, and learns what happened by
 * comparing the level's nodes before and after each game step. The first run also gathers what
 * holds for the level as such: node paths, walls, special items and a map of where the head can
 * get. Later runs build new trees, so their nodes are matched to those records by their order in
 * the walk, not by pointer. Once the runs are over, the tallies are turned into findings in words.
 * The heat map is computed separately, from the crashes of a finished report.
 */
#include "Playtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "Autopilot.h"
#include "CSGGroup.h"
#include "Collision.h"
#include "ForEachNode.h"
#include "Game.h"
#include "GameSettingsNode.h"
#include "Heading.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "Snake.h"
#include "SoundCues.h"
#include "Wall.h"

namespace {
// Path points are kept this often, in game milliseconds.
constexpr int kPathEveryMs = 250;
// Progress is told about this often within a run.
constexpr int kProgressEveryMs = 5000;
// Food that waited this long uneaten was given up by the autopilot.
constexpr float kGiveUpSeconds = Autopilot::kGiveUpMs / 1000.0f;
// A jump of the head longer than this between two path points is a wrap
// across an edge of the floor.
constexpr float kPathJump = 2.0f;
// Cells of the grid on which the way from the start is sought.
constexpr float kWayCell = 0.25f;

// Folders that hold nothing: the playtest reads no high scores and no
// campaign, and writes nothing.
GameFolders noFolders() {
    GameFolders folders;
    // /dev/null is a device and no directory, so on a POSIX system no file below it can be opened
    // or created.
    folders.root = folders.levelFolder = folders.resFolder = folders.writeFolder =
        "/dev/null/coilquest-playtest";
    return folders;
}

CollisionRectangle rectangleOf(const Wall& wall) {
    return wallRectangle(wall.x, wall.z, wall.width, wall.depth, wall.orientationAngle);
}

// Every node's place in the tree, for the nodes a finding may name.
void collectPaths(const CSGGroup& group, PlaytestNodePath& at,
                  std::map<const CSGNode*, PlaytestNodePath>& paths) {
    // The one vector `at` serves the whole recursion: an index is pushed before a child is visited
    // and popped after it, so the map must store a copy. The group passed in gets no entry itself,
    // hence no stored path is empty.
    for (size_t i = 0; i < group.children.size(); ++i) {
        const CSGNode* node = group.children[i].get();
        at.push_back(static_cast<int>(i));
        paths[node] = at;
        if (const auto* sub = dynamic_cast<const CSGGroup*>(node)) collectPaths(*sub, at, paths);
        at.pop_back();
    }
}

// The shortest signed way along an axis that wraps. On a floor 20 wide a difference of 19 becomes
// -1, and -19 becomes 1. Without a positive size there is nothing to wrap round, and fmod by 0
// would give NaN, so d comes back as it is.
float wrappedDelta(float d, float size) {
    if (!(size > 0)) return d;
    d = std::fmod(d, size);
    if (d > size / 2) d -= size;
    if (d < -size / 2) d += size;
    return d;
}

// Where the head can get from the snake's start: cells of a grid over the
// floor where the head's circle touches no wall, joined to their neighbours
// and across the floor's edges as the snake wraps.
class WayMap {
public:
    // Works in three passes: mark the cells where the circle fits, pick the cell to start from,
    // then flood from there. All the work is done here; reaches() only looks up the result.
    WayMap(const std::vector<CollisionRectangle>& walls, float width, float height, float startX,
           float startZ, float clearance)
        : width_(width), height_(height) {
        // Rounded up so that the grid covers the whole floor: a width of 10.1 gives 41 columns. At
        // least one column and row are kept because the wrapping below takes remainders by these
        // counts.
        columns_ = std::max(1, static_cast<int>(std::ceil(width / kWayCell)));
        rows_ = std::max(1, static_cast<int>(std::ceil(height / kWayCell)));
        const size_t cells = static_cast<size_t>(columns_) * rows_;
        free_.assign(cells, 1);
        reached_.assign(cells, 0);
        for (int k = 0; k < rows_; ++k)
            for (int i = 0; i < columns_; ++i) {
                // Each cell is tested at its centre only, against one wall after another until one
                // touches; the cost grows with cells times walls.
                const PlaytestPoint c = centre(i, k);
                for (const CollisionRectangle& r : walls)
                    if (circleTouchesRectangle(c.x, c.z, clearance, r)) {
                        free_[static_cast<size_t>(k) * columns_ + i] = 0;
                        break;
                    }
            }
        // The start's own cell, or the free cell nearest it.
        int seed = -1;
        float best = 1e30f;
        for (int k = 0; k < rows_; ++k)
            for (int i = 0; i < columns_; ++i) {
                const size_t cell = static_cast<size_t>(k) * columns_ + i;
                if (!free_[cell]) continue;
                const PlaytestPoint c = centre(i, k);
                // Measured across the edges too, so a start near one edge may take a cell at the
                // opposite one. On a tie the first cell in row order stays.
                const float d = std::hypot(wrappedDelta(c.x - startX, width_),
                                           wrappedDelta(c.z - startZ, height_));
                if (d < best) {
                    best = d;
                    seed = static_cast<int>(cell);
                }
            }
        // Walls cover every cell: reached_ stays all zero and reaches() answers false everywhere.
        if (seed < 0) return;
        std::vector<int> open{seed};
        // A cell is marked when it is pushed, not when it is popped, so it enters the stack at
        // most once and the loop ends.
        reached_[seed] = 1;
        while (!open.empty()) {
            const int cell = open.back();
            open.pop_back();
            const int i = cell % columns_, k = cell / columns_;
            const int next[4][2] = {{i + 1, k}, {i - 1, k}, {i, k + 1}, {i, k - 1}};
            for (const auto& n : next) {
                // Adding the count first keeps the remainder from going negative: column -1 of 40
                // becomes 39, and column 40 becomes 0. In a grid of one column the neighbour is
                // the cell itself, already marked.
                const int ni = (n[0] + columns_) % columns_, nk = (n[1] + rows_) % rows_;
                const int nc = nk * columns_ + ni;
                if (free_[nc] && !reached_[nc]) {
                    reached_[nc] = 1;
                    open.push_back(nc);
                }
            }
        }
    }

    // Whether the head gets within `reach` of (x, z) from the start.
    bool reaches(float x, float z, float reach) const {
        // Half the side of the square of cells to search, with one more because the point need not
        // lie at a cell's centre. A reach of 1 gives 4 + 1 = 5 cells each way.
        const int span = static_cast<int>(std::ceil(reach / kWayCell)) + 1;
        // The floor is centred on the origin, so half its size is added to count cells from its
        // corner. floor rather than a plain cast keeps points just outside the edge out of cell 0.
        const int ci = static_cast<int>(std::floor((x + width_ / 2) / kWayCell));
        const int ck = static_cast<int>(std::floor((z + height_ / 2) / kWayCell));
        for (int k = ck - span; k <= ck + span; ++k)
            for (int i = ci - span; i <= ci + span; ++i) {
                // The remainder of a negative number is negative in C++, hence the second step: -3
                // in 40 columns gives -3, then 37. On a floor smaller than the square a cell is
                // simply looked at more than once.
                const int wi = ((i % columns_) + columns_) % columns_;
                const int wk = ((k % rows_) + rows_) % rows_;
                if (!reached_[static_cast<size_t>(wk) * columns_ + wi]) continue;
                const PlaytestPoint c = centre(wi, wk);
                if (std::hypot(wrappedDelta(c.x - x, width_), wrappedDelta(c.z - z, height_)) <=
                    reach)
                    return true;
            }
        return false;
    }

private:
    // On a floor 20 wide, column 0 has its centre at -10 + 0.125 = -9.875.
    PlaytestPoint centre(int i, int k) const {
        return {-width_ / 2 + (i + 0.5f) * kWayCell, -height_ / 2 + (k + 0.5f) * kWayCell};
    }
    float width_, height_;
    int columns_ = 0, rows_ = 0;
    // Both are row-major, cell = row * columns_ + column. A cell is set in reached_ only if it is
    // set in free_.
    std::vector<char> free_, reached_;
};

std::string place(float x, float z) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", x, z);
    return text;
}

std::string seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// The number is part of the result: 1 gives "1 run", 0 and 2 give "0 runs" and "2 runs".
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What one run sees of the level's nodes.
struct RunNodes {
    // x and z are the place last seen, not the current one: the item standing elsewhere is the
    // sign that it was eaten. The item pointers here belong to the tree of one run's game and must
    // not outlive it.
    struct Food {
        Item* item;
        float x, z;
        float since;           // game time it appeared
        bool blocked = false;  // its placement found no free place
    };
    struct Special {
        // wasVisible starts false, so the first step only records the state and cannot count as a
        // pick-up.
        Item* item;
        bool wasVisible = false;
        // Counted in the order of the walk, this index leads to the item's SpecialTally, which
        // lasts over all runs while the item does not.
        size_t index;  // among the level's special items
    };
    std::vector<std::pair<const Wall*, CollisionRectangle>> walls;
    std::vector<Food> food;
    std::vector<Special> specials;
};

// The head's tip: where it meets what it runs into.
PlaytestPoint headTip(const Snake& s) {
    const Vector3 d = headingDirection(s.heading);
    return {s.position.x + d.x * s.boundCircle.radius, s.position.z + d.z * s.boundCircle.radius};
}

// One special item summed over the runs. Place, kind, node and walledOff are set in the first run;
// later only picked changes.
struct SpecialTally {
    float x, z;
    std::string kind;
    PlaytestNodePath node;
    int picked = 0;
    bool walledOff = false;
};

}  // namespace

// An unreadable level or one without a snake returns at once with error set and no findings. Since
// the seeding goes through srand, a call disturbs the rand() sequence of the whole process.
PlaytestReport runPlaytest(const std::string& name, const std::string& text,
                           const PlaytestOptions& options, const PlaytestProgress& progress,
                           const std::atomic<bool>* cancel) {
    PlaytestReport report;
    report.goal = options.goal;
    report.seconds = options.seconds;
    const int stepMs = std::max(1, options.stepMs);
    // Whole steps only: 120 s at 16 ms make 7500 steps, while 1 s makes 62 and drops the last 8
    // ms. stepMs was raised to at least 1 above because it divides here.
    const long steps = std::max(0L, static_cast<long>(options.seconds * 1000.0f / stepMs));
    const int runs = std::max(0, options.runs);
    const GameFolders folders = noFolders();
    SilentSoundCues sound;

    // The keys are nodes of the first run's tree, so lookups belong in that run; what later runs
    // need is copied out into wallPaths and specials.
    std::map<const CSGNode*, PlaytestNodePath> paths;
    std::vector<SpecialTally> specials;
    std::vector<PlaytestNodePath> wallPaths;
    std::vector<PlaytestPoint> wallPlaces;
    std::unique_ptr<WayMap> ways;
    bool startsInWall = false;
    PlaytestNodePath startWall;
    PlaytestPoint startWallPlace;
    int foodNumber = 0;
    int firstPlacementsFailed = 0;
    float reachRadius = 1;
    PlaytestPoint firstWalledOff{};
    std::vector<float> goalTimes;

    auto told = [&](float done) {
        if (progress) progress(std::min(1.0f, std::max(0.0f, done)));
    };
    auto cancelled = [&] { return cancel && cancel->load(); };

    for (int run = 0; run < runs && !cancelled(); ++run) {
        // Seeded before the level is loaded and started, so that random draws made there also come
        // from this run's seed.
        std::srand(options.firstSeed + static_cast<unsigned>(run));
        Game game(sound, folders);
        game.quiet = true;
        game.skill = options.skill;
        game.autopilot = true;
        if (!game.loadLevelText(name, text)) {
            report.error = "the level cannot be read";
            return report;
        }
        report.levelRead = true;
        game.startGame(false);
        LevelReader& reader = *game.levelReader;
        CSGGroup& field = *reader.levelGroup;
        Snake* s = game.snakeBody();
        if (!s) {
            report.error = "the level has no snake";
            return report;
        }
        // A level without a floor gets size 0, which switches off wrapping in wrappedDelta and
        // leaves WayMap a single cell.
        const float width = reader.floor ? static_cast<float>(reader.floor->Width) : 0.0f;
        const float height = reader.floor ? static_cast<float>(reader.floor->Heigth) : 0.0f;

        // The nodes of this run's tree (the same level each run).
        RunNodes nodes;
        forEachNode(field, [&](CSGNode& node) {
            if (auto* wall = dynamic_cast<Wall*>(&node)) {
                // The rectangle is computed once per run and then used for every crash test of
                // that run.
                nodes.walls.push_back({wall, rectangleOf(*wall)});
            } else if (auto* item = dynamic_cast<Item*>(&node)) {
                if (item->itemType == ITEM_NORMAL)
                    nodes.food.push_back({item, item->x, item->z, 0, false});
                else if (item->knownType() && item->isSpecial())
                    nodes.specials.push_back({item, false, nodes.specials.size()});
            }
        });
        if (run == 0) {
            PlaytestNodePath at;
            // The walk above starts at the level group, but paths are counted from the root group,
            // as the report names nodes that way.
            collectPaths(reader.rootGroup, at, paths);
            report.floorWidth = width;
            report.floorHeight = height;
            std::vector<CollisionRectangle> rects;
            for (const auto& [wall, rect] : nodes.walls) {
                wallPaths.push_back(paths[wall]);
                wallPlaces.push_back({wall->x, wall->z});
                rects.push_back(rect);
                if (!startsInWall && s->headHits(rect)) {
                    startsInWall = true;
                    startWall = paths[wall];
                    startWallPlace = {wall->x, wall->z};
                }
            }
            // The circle is a tenth smaller than the head, which leaves some play: with the full
            // radius, a corridor just as wide as the head could count as shut.
            ways = std::make_unique<WayMap>(rects, width, height, s->position.x, s->position.z,
                                            s->radius * 0.9f);
            // The head takes food when the two circles meet, so the radius and the item's size are
            // added. The first food item's size stands for all of them.
            reachRadius = s->radius + (nodes.food.empty() ? 0.5f : nodes.food[0].item->size);
            foodNumber = static_cast<int>(nodes.food.size());
            for (const RunNodes::Special& sp : nodes.specials) {
                const ItemKind* kind = findItemKind(sp.item->itemType);
                specials.push_back(
                    {sp.item->x, sp.item->z, kind ? kind->name : "special item", paths[sp.item], 0,
                     !ways->reaches(sp.item->x, sp.item->z, s->radius + sp.item->size)});
            }
        }
        // Runs for the first places and again after each meal. A blocked placement counts in
        // foodPlaced and foodNotPlaced but gets no entry in foodPlaces and no test of the way
        // there. `first` is true only in the first run, so that firstPlacementsFailed can be
        // compared with foodNumber.
        auto placed = [&](RunNodes::Food& f, float now, bool first) {
            f.x = f.item->x;
            f.z = f.item->z;
            f.since = now;
            report.foodPlaced += 1;
            f.blocked = game.isPlacementBlocked(field, *f.item);
            if (f.blocked) {
                report.foodNotPlaced += 1;
                if (first) ++firstPlacementsFailed;
                return;
            }
            report.foodPlaces.push_back({f.x, f.z});
            if (ways && !ways->reaches(f.x, f.z, reachRadius)) {
                // The place is stored before the count goes up, as a count of 0 is what marks the
                // first one.
                if (report.foodWalledOff == 0) firstWalledOff = {f.x, f.z};
                report.foodWalledOff += 1;
            }
        };
        for (RunNodes::Food& f : nodes.food) placed(f, 0, run == 0);

        std::vector<PlaytestPoint> piece;
        auto endPiece = [&] {
            // A single point makes no line and is dropped. The clear() also gives the moved-from
            // vector a definite empty state for the next piece.
            if (piece.size() > 1) report.paths.push_back(std::move(piece));
            piece.clear();
        };
        int eatenSinceCrash = 0;
        bool reached = false;
        game.paused = false;
        // Declared outside the loop because its final value is needed after it: a step below steps
        // means the run was broken off.
        long step = 0;
        for (; step < steps; ++step) {
            if (cancelled()) break;
            // The time at the end of the step: the first one of 16 ms gives 0.016.
            const float now = (step + 1) * stepMs / 1000.0f;
            game.gameStep(stepMs);
            for (const GameEvent& event : game.takeEvents()) {
                if (event.type != GameEventType::Crash) continue;
                PlaytestCrash crash;
                const PlaytestPoint tip = headTip(*s);
                crash.x = tip.x;
                crash.z = tip.z;
                crash.run = run;
                crash.seconds = now;
                // Own body is the assumption until a wall is found that the head touches; the
                // first such wall in the level's order gets the crash.
                crash.what = "own body";
                for (size_t i = 0; i < nodes.walls.size(); ++i)
                    if (s->headHits(nodes.walls[i].second)) {
                        crash.what = "wall";
                        crash.node = wallPaths[i];  // the same level: its walls in the same order
                        break;
                    }
                report.crashes.push_back(std::move(crash));
                // The tip closes the piece, so the drawn path runs up to the point of impact.
                piece.push_back(tip);
                endPiece();
                eatenSinceCrash = 0;
                // Lives never run out and the snake goes on at once: the
                // whole run is play.
                game.lives = 3;
            }
            // A pause that came up in the step is lifted before the next one, otherwise the
            // remaining steps would pass without play. A game that has stopped running is left as
            // it is.
            if (game.paused && game.running) game.paused = false;
            for (RunNodes::Food& f : nodes.food) {
                // Exact comparison works because f.x and f.z were copied from these very fields;
                // an item that has not moved compares equal.
                if (f.item->x == f.x && f.item->z == f.z) continue;
                report.foodSeconds.push_back(now - f.since);
                report.foodEaten += 1;
                // Counts since the last crash: with a goal of 10, nine eaten and then a crash
                // start again from 0. `reached` lets a run enter only its first success.
                if (++eatenSinceCrash == options.goal && !reached) {
                    reached = true;
                    goalTimes.push_back(now);
                }
                // Must come after the waiting time is recorded, since it overwrites f.since and
                // the old place.
                placed(f, now, false);
            }
            for (RunNodes::Special& sp : nodes.specials) {
                const Item& item = *sp.item;
                // Gone before its time to live ran out: picked up.
                if (sp.wasVisible && !item.visible && now - item.appearTime <= item.timeToLive)
                    specials[sp.index].picked += 1;
                sp.wasVisible = item.visible;
            }
            // Steps seldom land on a multiple of 250, so the first one at or past it is taken: a
            // remainder below one step. With 16 ms these are 256, 512 and 752 ms, with remainders
            // 6, 12 and 2.
            if ((step + 1) * stepMs % kPathEveryMs < stepMs) {
                const PlaytestPoint p{s->position.x, s->position.z};
                // The piece is ended before the new point is added, so no line is drawn right
                // across the floor.
                if (!piece.empty() &&
                    std::hypot(p.x - piece.back().x, p.z - piece.back().z) > kPathJump)
                    endPiece();
                piece.push_back(p);
            }
            if ((step + 1) * stepMs % kProgressEveryMs < stepMs)
                told((run + float(step + 1) / steps) / runs);
        }
        endPiece();
        // Taken from the steps really played, so a cancelled run does not credit food with time
        // that never passed.
        const float end = step * stepMs / 1000.0f;
        for (const RunNodes::Food& f : nodes.food) {
            // Only food still lying there at the end of the run is looked at. Blocked food is left
            // out, being already reported as not placed.
            if (end - f.since < kGiveUpSeconds || f.blocked) continue;
            PlaytestUnreached miss;
            miss.x = f.x;
            miss.z = f.z;
            miss.what = "food";
            miss.waitedSeconds = end - f.since;
            miss.walledOff = ways && !ways->reaches(f.x, f.z, reachRadius);
            report.unreached.push_back(miss);
        }
        // A run broken off does not count in report.runs, yet its crashes, paths and eaten food
        // stay in the report.
        if (step < steps) {
            report.cancelled = true;
            break;
        }
        report.runs += 1;
        if (reached) report.goalReached += 1;
        told(float(run + 1) / runs);
    }
    report.goalSeconds = goalTimes;
    if (cancelled()) report.cancelled = true;

    if (!report.foodSeconds.empty()) {
        // A copy is sorted so that foodSeconds keeps the order of eating. With four times the
        // median is the mean of the second and third.
        std::vector<float> sorted = report.foodSeconds;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        report.foodMedianSeconds =
            n % 2 ? sorted[n / 2] : 0.5f * (sorted[n / 2 - 1] + sorted[n / 2]);
        report.foodWorstSeconds = sorted.back();
    }
    for (const SpecialTally& sp : specials) {
        // One pick-up in any run clears the item. With no finished run nothing can be said about
        // it.
        if (sp.picked > 0 || report.runs == 0) continue;
        PlaytestUnreached miss;
        miss.x = sp.x;
        miss.z = sp.z;
        miss.what = sp.kind;
        miss.node = sp.node;
        miss.walledOff = sp.walledOff;
        report.unreached.push_back(miss);
    }

    // The findings, what stops play first.
    auto find = [&](std::string text, PlaytestNodePath node = {}, const PlaytestPoint* at = nullptr,
                    bool unplayable = false) {
        // Findings are shown in the order of these calls, so moving a call changes what the reader
        // sees first.
        PlaytestFinding f;
        f.text = std::move(text);
        f.node = std::move(node);
        if (at) {
            f.hasPlace = true;
            f.x = at->x;
            f.z = at->z;
        }
        f.unplayable = unplayable;
        report.findings.push_back(std::move(f));
    };
    if (startsInWall)
        find("A level the autopilot cannot play: the snake starts in the wall at " +
                 place(startWallPlace.x, startWallPlace.z) + ".",
             startWall, &startWallPlace, true);
    // foodNumber is also 0 when no run began; levelRead tells that case from a level without food.
    if (report.levelRead && foodNumber == 0)
        find(
            "A level the autopilot cannot play: it has no food (NormalItemsNumber is 0), so no "
            "goal can be reached.",
            {}, nullptr, true);
    else if (foodNumber > 0 && firstPlacementsFailed == foodNumber)
        find("A level the autopilot cannot play: no free place for food (" +
                 plural(foodNumber, "item", "items") +
                 " found no place on the floor that no wall or snake covers).",
             {}, nullptr, true);
    if (report.runs > 0)
        find("Goal of " + plural(report.goal, "food item", "food items") + " reached in " +
             std::to_string(report.goalReached) + " of " + plural(report.runs, "run", "runs") +
             " of " + seconds(report.seconds) + (report.cancelled ? " (cancelled)" : "") + ".");
    if (report.foodEaten > 0)
        find("Time to each food item: median " + seconds(report.foodMedianSeconds) + ", worst " +
             seconds(report.foodWorstSeconds) + " (" + plural(report.foodEaten, "item", "items") +
             " eaten).");
    else if (report.runs > 0 && foodNumber > 0)
        find("No food was eaten in " + plural(report.runs, "run", "runs") + ".");
    if (report.foodNotPlaced > 0)
        find("Food could not be placed " + plural(report.foodNotPlaced, "time", "times") + " of " +
             std::to_string(report.foodPlaced) + ": no free place.");
    if (report.foodWalledOff > 0)
        find("Food was placed " + plural(report.foodWalledOff, "time", "times") +
                 " where the snake cannot get from its start (walled off), first at " +
                 place(firstWalledOff.x, firstWalledOff.z) + ".",
             {}, &firstWalledOff);
    int unreachedFood = 0;
    for (const PlaytestUnreached& u : report.unreached) {
        if (u.what == "food") {
            // Missed food is gathered into one finding, written at the first entry with the count
            // of all; the same item may count once for each run. Special items get a finding each.
            if (unreachedFood++ == 0) {
                const PlaytestPoint at{u.x, u.z};
                int count = 0;
                for (const PlaytestUnreached& v : report.unreached) count += v.what == "food";
                find(plural(count, "food item was", "food items were") +
                         " never reached (each waited " + seconds(kGiveUpSeconds) +
                         " or more), first at " + place(u.x, u.z) +
                         (u.walledOff ? ", walled off." : "."),
                     {}, &at);
            }
        } else {
            const PlaytestPoint at{u.x, u.z};
            find("The " + u.what + " at " + place(u.x, u.z) + " was never picked up" +
                     (u.walledOff ? " (walled off)." : "."),
                 u.node, &at);
        }
    }
    if (!report.crashes.empty()) {
        // Indexed like wallPaths; byPath leads from a crash's node back to that index.
        std::vector<int> hits(wallPaths.size(), 0);
        int ownBody = 0;
        std::map<PlaytestNodePath, size_t> byPath;
        for (size_t i = 0; i < wallPaths.size(); ++i) byPath[wallPaths[i]] = i;
        for (const PlaytestCrash& c : report.crashes) {
            if (c.node.empty())
                ++ownBody;
            else
                hits[byPath[c.node]] += 1;
        }
        find(plural(static_cast<int>(report.crashes.size()), "crash", "crashes") + " in " +
             plural(report.runs + (report.cancelled ? 1 : 0), "run", "runs") + ": " +
             std::to_string(static_cast<int>(report.crashes.size()) - ownBody) + " into walls, " +
             std::to_string(ownBody) + " into the snake's own body.");
        std::vector<size_t> order(hits.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Indices are sorted, not the counts, and ties keep the level's order. Hits of 1, 4, 0, 4
        // give the order 1, 3, 0, 2, and the wall with 0 is then not named.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return hits[a] > hits[b]; });
        // The walls most crashed into, each with its node.
        for (size_t k = 0; k < order.size() && k < 3 && hits[order[k]] > 0; ++k) {
            const size_t i = order[k];
            find(std::string(k == 0 ? "Most crashes: " : "Crashes: ") + "the wall at " +
                     place(wallPlaces[i].x, wallPlaces[i].z) + " was hit " +
                     plural(hits[i], "time.", "times."),
                 wallPaths[i], &wallPlaces[i]);
        }
    } else if (report.runs > 0) {
        find("No crashes.");
    }
    return report;
}

PlaytestHeatMap crashHeatMap(const PlaytestReport& report, float cell) {
    PlaytestHeatMap map;
    // A size of 0, a negative one or NaN falls back to 1, as it divides below.
    map.cell = cell > 0 ? cell : 1.0f;
    map.columns = std::max(1, static_cast<int>(std::ceil(report.floorWidth / map.cell)));
    map.rows = std::max(1, static_cast<int>(std::ceil(report.floorHeight / map.cell)));
    // Centred like the floor, but on whole cells: a floor 10.5 wide with cells of 1 has 11 columns
    // and begins at -5.5.
    map.left = -map.columns * map.cell / 2;
    map.top = -map.rows * map.cell / 2;
    map.heat.assign(static_cast<size_t>(map.columns) * map.rows, 0.0f);
    // Each crash adds 1 to its cell and less to the cells around it.
    const float kernel[3] = {0.25f, 0.5f, 0.25f};
    for (const PlaytestCrash& c : report.crashes) {
        const int ci = static_cast<int>(std::floor((c.x - map.left) / map.cell));
        const int ck = static_cast<int>(std::floor((c.z - map.top) / map.cell));
        for (int dk = -1; dk <= 1; ++dk)
            for (int di = -1; di <= 1; ++di) {
                const int i = ci + di, k = ck + dk;
                // What falls outside the grid is lost, not carried to the opposite edge, so a
                // crash at the edge adds less in total.
                if (i < 0 || k < 0 || i >= map.columns || k >= map.rows) continue;
                // The factor 4 brings the middle to 4 * 0.5 * 0.5 = 1; cells beside it get 0.5 and
                // corners 0.25.
                map.heat[static_cast<size_t>(k) * map.columns + i] +=
                    4 * kernel[di + 1] * kernel[dk + 1];
            }
    }
    for (int k = 0; k < map.rows; ++k)
        for (int i = 0; i < map.columns; ++i) {
            const float h = map.heat[static_cast<size_t>(k) * map.columns + i];
            // Strictly greater, so the first of equal cells in row order is the peak. Without
            // crashes the peak stays 0 and its column and row stay -1.
            if (h > map.peak) {
                map.peak = h;
                map.peakColumn = i;
                map.peakRow = k;
            }
        }
    return map;
}
