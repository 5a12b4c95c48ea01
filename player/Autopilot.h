#pragma once

#include <cstddef>
#include <vector>

#include "Collision.h"
#include "Steering.h"
#include "Vector3.h"

class CSGGroup;
class Snake;

// How well a computer snake plays against rivals: every skill goes for food
// and keeps clear of rival bodies and of the way just ahead of rival heads
// (farther ahead the higher the skill); Normal and Hard also cut a near
// rival off, heading for a point in front of its head that they reach
// first, and leave food a rival's head is nearer to.
enum class PilotSkill { Easy, Normal, Hard };

// Steers the snake for unattended play: it heads for the nearest normal item
// and keeps clear of walls, of its own body and of the floor's edges where a
// wall waits on the other side. It only chooses when to start a turn; the turn
// itself is the snake's turnLeft / turnRight, as with the keys.
class Autopilot {
public:
    // Distance ahead, along each choice's path, that must be free of hazards.
    static constexpr float kSafeDistance = 5.0f;
    // Free way kept ahead at least, and after a turn's arc.
    static constexpr float kMinimumClear = 0.6f;
    // Straight way kept between two turns when it is safe, after a turn of
    // 90 degrees; after a smaller turn proportionally less, or the snake
    // would circle wide around an item close by.
    static constexpr float kRunBetweenTurns = 1.0f;
    // Game time after which an unreached item is given up for the next one.
    static constexpr int kGiveUpMs = 25000;

    // The turn to start now for a snake on a floor of width x heigth; dt is
    // the frame's milliseconds (for giving up on an item).
    Turn choose(const Snake& snake, CSGGroup& levelGroup, float width, float heigth, int dt);

    // Choices made with no safe way left (for tuning and tests).
    int cornered = 0;

    // The other snakes of a versus match, as they stand now (none: the pilot
    // plays as alone). Set before every choose; the snakes must outlive it.
    void setRivals(std::vector<const Snake*> rivals, PilotSkill skill);
    // Choices of a point ahead of a rival's head over food (for tests).
    int cutOffs = 0;

    // How far the path of `turn` (the turn, then straight on) runs before the
    // head would hit a wall or the body, up to `reach`.
    float clearDistance(const Snake& snake, Turn turn, float reach) const;

    // The same from another pose, `already` units along the way.
    float clearDistanceFrom(const Snake& snake, const Vector3& position, float heading,
                            float already, Turn turn, float reach) const;

    // Whether the way of `turn` from this pose is free for kSafeDistance
    // after its turn, or free for a stretch from which a further turn (up to
    // `depth` turns deep) is.
    bool waySafe(const Snake& snake, const Vector3& position, float heading, float already,
                 Turn turn, int depth) const;

private:
    static float arcLength(const Snake& snake, Turn turn);
    // Body length laid now or still to grow: how far the head travels before
    // the tail end leaves the oldest point of the body.
    static float bodyLife(const Snake& snake);
    // Turns deep that a way may count on to get away, and the places along
    // a free stretch tried for the next one.
    static constexpr int kEscapeDepth = 2;
    static constexpr int kEscapeStarts = 3;
    struct Target {
        float x, z;
    };
    void collect(CSGGroup& group);
    // Rival bodies and the ways ahead of rival heads near the snake's head,
    // as hazards for clearDistanceFrom.
    void collectRivalHazards(const Snake& snake);
    // The point ahead of a near rival's head to cut it off at, when the
    // skill does that and the snake gets there first.
    bool cutOffTarget(const Snake& snake, Target& target) const;
    // Whether a rival's head is nearer to (x, z) than `ours`.
    bool rivalNearer(float x, float z, float ours) const;
    // Distances from the target around walls and the body, on a grid of
    // cells of cell_ over the floor, across its edges.
    void buildDistanceField(const Snake& snake, CSGGroup& levelGroup, const Target& target);
    int cellOf(float x, float z) const;
    float fieldDistance(float x, float z) const;

    // The grid's cell: kCell, or on a floor too large for kMostCells of
    // them, as large as that many cells need (a field rebuilt every few
    // frames must stay cheap on the largest floor a level may have).
    static constexpr float kCell = 0.5f;
    static constexpr float kMostCells = 256.0f * 256.0f;
    float cell_ = kCell;
    // Cells closer than this to a wall are not on the way (the head circle
    // and a margin), so gaps the snake fits through stay open.
    static constexpr float kWallClearance = 0.55f;
    static constexpr float kNear = 1.5f;
    static constexpr int kFieldRefresh = 4;  // frames between rebuilding the field
    static constexpr float kFar = 1e4f;
    static constexpr float kLookAhead = 4.0f;
    static constexpr float kWayWeight = 0.25f;
    static constexpr float kMargin = 0.15f;

    int columns_ = 0, rows_ = 0;
    const CSGGroup* fieldGroup_ = nullptr;
    size_t fieldWalls_ = 0;
    std::vector<char> wallCells_, blocked_;
    std::vector<float> distance_;
    std::vector<std::vector<int>> open_;  // cells to settle, by distance in cells
    Target target_{1e30f, 1e30f};
    int fieldAge_ = 0;

    std::vector<CollisionRectangle> walls_;
    // The body's pieces as clearDistanceFrom tests them, worked out once a
    // call: an arc by its point, a straight by its rectangle (kept to spare
    // allocations).
    struct Piece {
        float before;  // body from the head to the piece's front end
        bool arc;
        Vector3 point;
        CollisionRectangle rect;
    };
    mutable std::vector<Piece> pieces_;
    std::vector<const Snake*> rivals_;
    PilotSkill skill_ = PilotSkill::Normal;
    // Hazards of the rivals for this choice: body pieces (always there, as
    // the pilot cannot tell how a rival moves on) and circles over the way
    // just ahead of each rival head.
    std::vector<Piece> rivalPieces_;
    struct Circle {
        float x, z, r;
    };
    std::vector<Circle> rivalHeads_;
    std::vector<Target> items_;
    float width_ = 0, heigth_ = 0;
    int skip_ = 0;  // how many nearer items are passed over
    int sinceProgressMs_ = 0;
    Target lastTarget_{1e30f, 1e30f};
};
