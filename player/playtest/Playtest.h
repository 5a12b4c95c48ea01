#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Plays a level unattended with the game's own rules and the autopilot, a
// number of runs with different seeds, each for a stretch of game time, and
// reports what a level designer wants to know: whether the goal is reached,
// how long food takes, where snakes die and on what, food that cannot be
// placed or reached. No window, no GL, no clock: time is the game's, handed
// to its rules step by step.

// A node of the level, named by where it stands in the file: the child
// indices from the root group down to it ({2, 5}: the sixth child of the
// root's third child). Empty: no node.
using PlaytestNodePath = std::vector<int>;

struct PlaytestPoint {
    float x = 0, z = 0;
};

struct PlaytestOptions {
    int runs = 20;
    float seconds = 120;     // game time of each run
    int goal = 10;           // food to eat since the last crash, as a campaign level counts
    unsigned firstSeed = 1;  // run k draws its random numbers from seed firstSeed + k
    int stepMs = 16;         // the game step
    int skill = 0;           // the skill table's row (0 Easy)
};

struct PlaytestCrash {
    float x = 0, z = 0;  // the head's tip when it hit
    int run = 0;
    float seconds = 0;      // game time in its run
    std::string what;       // "wall" or "own body"
    PlaytestNodePath node;  // the wall hit; empty for the snake's own body
};

// Food placed where it waited out the autopilot's patience, or a special
// item never picked up in any run.
struct PlaytestUnreached {
    float x = 0, z = 0;
    std::string what;         // "food", or the special item's kind ("extra life")
    PlaytestNodePath node;    // a special item's node; empty for food
    float waitedSeconds = 0;  // the longest a food item waited (food only)
    bool walledOff = false;   // no way leads there from the snake's start
};

struct PlaytestFinding {
    std::string text;
    PlaytestNodePath node;  // the node it names, empty when none
    bool hasPlace = false;
    float x = 0, z = 0;
    bool unplayable = false;  // the autopilot cannot play the level at all
};

struct PlaytestReport {
    bool levelRead = false;
    std::string error;  // why the level could not be read
    int runs = 0;       // runs played to their end
    bool cancelled = false;
    int goal = 0;
    float seconds = 0;
    int goalReached = 0;             // runs that reached the goal
    std::vector<float> goalSeconds;  // game time each of those runs took
    std::vector<float> foodSeconds;  // time from each food's appearance to its being eaten
    float foodMedianSeconds = -1;    // -1: no food was eaten
    float foodWorstSeconds = -1;
    int foodEaten = 0;
    int foodPlaced = 0;                     // placements of food, the first ones included
    int foodNotPlaced = 0;                  // placements that found no free place
    int foodWalledOff = 0;                  // placements where the snake cannot get
    std::vector<PlaytestPoint> foodPlaces;  // every placement of food
    std::vector<PlaytestCrash> crashes;
    std::vector<PlaytestUnreached> unreached;
    // Where the head went: pieces of path, broken at a crash and where the
    // head crossed an edge of the floor.
    std::vector<std::vector<PlaytestPoint>> paths;
    std::vector<PlaytestFinding> findings;
    // The floor the places lie on (centred on the origin).
    float floorWidth = 0, floorHeight = 0;
};

// Called after every run and every few seconds of game time within one:
// the fraction done, 0 to 1.
using PlaytestProgress = std::function<void(float done)>;

// Plays the level file `text` (`name` names it). `cancel`, when set during the
// play, ends it after the step under way: the report holds the runs finished.
// The game's random numbers come from the C library's rand(), seeded anew
// for each run.
PlaytestReport runPlaytest(const std::string& name, const std::string& text,
                           const PlaytestOptions& options,
                           const PlaytestProgress& progress = nullptr,
                           const std::atomic<bool>* cancel = nullptr);

// Crashes counted on a grid of `cell` units over the floor, each crash
// spread over the cells around it (a small kernel), for a heat map.
struct PlaytestHeatMap {
    int columns = 0, rows = 0;
    float cell = 1;
    float left = 0, top = 0;  // x and z of the grid's first corner
    std::vector<float> heat;  // rows x columns, row-major from `top`
    float peak = 0;
    int peakColumn = -1, peakRow = -1;
    // The centre of a cell.
    PlaytestPoint centre(int column, int row) const {
        return {left + (column + 0.5f) * cell, top + (row + 0.5f) * cell};
    }
};
PlaytestHeatMap crashHeatMap(const PlaytestReport& report, float cell = 1.0f);
