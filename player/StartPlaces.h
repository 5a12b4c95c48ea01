#pragma once

#include <vector>

#include "Vector3.h"

class CSGGroup;
class GameSettingsNode;

// Where a snake of a match starts: a point on the floor and a heading.
struct StartPlace {
    Vector3 position;
    float heading = 0;
};

// A start place is free when the snake's head stands on the floor clear of
// every wall, the way straight ahead stays clear (across the floor's edges,
// as the snake wraps) as far as from the level's own start, up to
// kStartClearAhead, and it lies at least kStartPlacesApart from every other
// start place.
constexpr float kStartClearAhead = 3.0f;
constexpr float kStartPlacesApart = 3.0f;

// `count` start places for a level that holds one start (its settings' start
// position and heading): the level's own first, as it is; then that start
// turned about the floor's centre by half a turn, a quarter turn and three
// quarters, then mirrored across either axis, taken in that order where
// free; where those do not give enough, the free places of a grid over the
// floor nearest to the first turned place. Fewer than `count` only when the
// floor holds no more free places. `levelGroup` holds the walls (the floor
// is width x heigth, centred on the origin).
std::vector<StartPlace> deriveStartPlaces(const GameSettingsNode& settings,
                                          const CSGGroup& levelGroup, float width, float heigth,
                                          int count);

// How far the way straight ahead of `place` is clear of the walls of
// `levelGroup`, up to kStartClearAhead; -1 when the head itself does not
// stand clear on the floor.
float startPlaceRun(const StartPlace& place, const CSGGroup& levelGroup, float width, float heigth);
