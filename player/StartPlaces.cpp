#include "StartPlaces.h"

#include <algorithm>
#include <cmath>

#include "Collision.h"
#include "ForEachNode.h"
#include "GameSettingsNode.h"
#include "Heading.h"
#include "Wall.h"

namespace {
// The head's reach around the start point, with a margin: a head circle
// touching a wall is a crash.
constexpr float kHeadClearance = 0.7f;
constexpr float kAheadStep = 0.25f;
constexpr float kGridStep = 1.0f;
// Grid points looked at, at most: a larger floor gets a coarser grid.
constexpr float kMostGridPoints = 10000.0f;

float wrapInto(float v, float size) {
    if (!(size > 0)) return v;
    const float half = size / 2;
    v -= size * std::round(v / size);
    if (v < -half) v += size;
    if (v > half) v -= size;
    return v;
}

float wrappedDistance(const Vector3& a, const Vector3& b, float width, float heigth) {
    return std::hypot(wrapInto(a.x - b.x, width), wrapInto(a.z - b.z, heigth));
}

std::vector<CollisionRectangle> wallsOf(const CSGGroup& group) {
    std::vector<CollisionRectangle> walls;
    forEachNode(group, [&](const CSGNode& node) {
        if (const auto* w = nodeAs<Wall>(node))
            walls.push_back(wallRectangle(w->x, w->z, w->width, w->depth, w->orientationAngle));
    });
    return walls;
}

float runOf(const std::vector<CollisionRectangle>& walls, const StartPlace& place, float width,
            float heigth) {
    const Vector3& p = place.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return -1;
    if (std::fabs(p.x) > width / 2 - kHeadClearance || std::fabs(p.z) > heigth / 2 - kHeadClearance)
        return -1;
    const Vector3 d = headingDirection(place.heading);
    float run = -1;
    for (float a = 0; a <= kStartClearAhead + 1e-3f; a += kAheadStep) {
        const float x = wrapInto(p.x + d.x * a, width), z = wrapInto(p.z + d.z * a, heigth);
        for (const CollisionRectangle& r : walls)
            if (circleTouchesRectangle(x, z, kHeadClearance, r)) return run;
        run = std::min(a, kStartClearAhead);
    }
    return run;
}

// The start turned by `degrees` about the floor's centre (a larger angle
// turns to the left, as headings do), or mirrored across an axis.
StartPlace turned(const StartPlace& s, float degrees, float width, float heigth) {
    const float a = degrees * DEG_TO_RAD;
    const float c = std::cos(a), sn = std::sin(a);
    StartPlace t;
    t.position = Vector3(wrapInto(s.position.x * c + s.position.z * sn, width), s.position.y,
                         wrapInto(-s.position.x * sn + s.position.z * c, heigth));
    t.heading = normalizeHeading(std::fmod(s.heading + degrees, 360.0f));
    return t;
}

StartPlace mirrored(const StartPlace& s, bool acrossX) {
    StartPlace m = s;
    if (acrossX) {  // x -> -x: a heading h runs as -h
        m.position.x = -s.position.x;
        m.heading = normalizeHeading(std::fmod(360.0f - s.heading, 360.0f));
    } else {  // z -> -z: a heading h runs as 180 - h
        m.position.z = -s.position.z;
        m.heading = normalizeHeading(std::fmod(540.0f - s.heading, 360.0f));
    }
    return m;
}
}  // namespace

float startPlaceRun(const StartPlace& place, const CSGGroup& levelGroup, float width,
                    float heigth) {
    return runOf(wallsOf(levelGroup), place, width, heigth);
}

std::vector<StartPlace> deriveStartPlaces(const GameSettingsNode& settings,
                                          const CSGGroup& levelGroup, float width, float heigth,
                                          int count) {
    std::vector<StartPlace> places;
    if (count <= 0) return places;
    const StartPlace first{
        Vector3(settings.snakeInitialPosX, settings.snakeInitialPosY, settings.snakeInitialPosZ),
        normalizeHeading(std::fmod(settings.snakeInitialOrientationAngle, 360.0f))};
    // The level's own start plays as it always has, free or not.
    places.push_back(first);
    const std::vector<CollisionRectangle> walls = wallsOf(levelGroup);
    // A derived place is as free ahead as the level's own start, up to
    // kStartClearAhead, and its head stands clear.
    const float needed = std::max(0.0f, runOf(walls, first, width, heigth));
    auto apart = [&](const StartPlace& p) {
        for (const StartPlace& q : places)
            if (wrappedDistance(p.position, q.position, width, heigth) < kStartPlacesApart)
                return false;
        return true;
    };
    auto take = [&](const StartPlace& p) {
        if (int(places.size()) < count && runOf(walls, p, width, heigth) >= needed && apart(p))
            places.push_back(p);
    };
    const StartPlace candidates[] = {
        turned(first, 180, width, heigth),
        turned(first, 90, width, heigth),
        turned(first, 270, width, heigth),
        mirrored(first, true),
        mirrored(first, false),
    };
    for (const StartPlace& c : candidates) take(c);
    if (int(places.size()) >= count || !(width > 0) || !(heigth > 0)) return places;

    // A grid over the floor, nearest first to the place half a turn away,
    // each point with the four headings of the floor's axes.
    std::vector<std::pair<float, StartPlace>> grid;
    const Vector3 aim = candidates[0].position;
    const float step = std::max(kGridStep, std::sqrt(width * heigth / kMostGridPoints));
    for (float x = -width / 2 + step / 2; x < width / 2; x += step)
        for (float z = -heigth / 2 + step / 2; z < heigth / 2; z += step)
            for (float h : {0.0f, 90.0f, 180.0f, 270.0f}) {
                const StartPlace p{Vector3(x, first.position.y, z), h};
                grid.push_back({wrappedDistance(p.position, aim, width, heigth), p});
            }
    std::stable_sort(grid.begin(), grid.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& g : grid) {
        if (int(places.size()) >= count) break;
        take(g.second);
    }
    return places;
}
