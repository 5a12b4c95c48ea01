#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "ArcSegment.h"
#include "BodySegment.h"
#include "Collision.h"
#include "HeadCircle.h"
#include "LocalFrame.h"
#include "SnakeHead.h"
#include "SnakeTail.h"
#include "StraightSegment.h"
#include "Vector3.h"

// The player's snake: a head, a chain of straight and arc segments that is the exact path the
// head has taken, and a tail. Every step the head moves, the chain grows at the head end and
// is cut back at the tail end so that head, body and tail together keep `length`.
//
// Points of the snake lie at the height of the floor it moves on; the tube's axis runs one
// radius above them.
class Snake {
public:
    float length;  // head + body + tail, world units
    std::unique_ptr<SnakeHead> head;
    std::unique_ptr<SnakeTail> tail;
    // front = newest segment, at the head; back = oldest, at the tail.
    std::deque<std::unique_ptr<BodySegment>> segments;
    float speed;  // units per second
    HeadCircle boundCircle;
    HeadCircle headCircle;
    HeadCircle snoutCircle;
    bool turningLeft = false;
    bool turningRight = false;
    float radius = 0.5f;  // tube radius, also the radius of every turn
    float textureRate = 0.3f;
    float heading;                     // degrees, in [0, 360)
    float turningAngle;                // degrees swept by one turn
    ArcSegment* currentArc = nullptr;  // the newest arc, where the straight run begins
    Vector3 position;                  // head position: the centre line at the neck

    // GL texture names of the body and head skins. The game loads and owns the textures;
    // a name of 0 leaves that part untextured.
    unsigned skinTexture = 0;
    unsigned headTexture = 0;

    Snake(const Vector3& position, float heading, float turningAngle, float length, float speed);
    Snake(const Snake&) = delete;
    Snake& operator=(const Snake&) = delete;

    // A new life: back to the given start, one marker arc in the chain, no turn in progress.
    // The turning angle stays.
    void reset(const Vector3& position, float heading, float length, float speed);

    void setTextures(unsigned skin, unsigned headSkin) {
        skinTexture = skin;
        headTexture = headSkin;
    }

    // Starts a turn by the turning angle; ignored while a turn is in progress.
    void turnLeft();
    void turnRight();

    // One movement step of `elapsedMs` milliseconds: the turn in progress or a straight move,
    // then the tail is cut back and placed and the head circles follow the head.
    void advance(int elapsedMs);

    // Brings a head that left the floor (width x depth, centred on the origin) in at the
    // opposite edge and starts a new arc there. True when the head was moved. The floor is
    // kept for render(), which draws what lies beyond an edge at the opposite one.
    bool wrapAround(float width, float depth);

    // Whether the head hits the snake's own body. The segments just behind the head, up to
    // half a turn circle of body, are never tested.
    bool checkSelfCollision() const;
    // Index of the first segment checkSelfCollision tests; the chain's size when none is.
    size_t firstTestedSegment() const;

    // The head against a rectangle (walls) or a circle (items), see Collision.h.
    bool headHits(const CollisionRectangle& rect) const;
    bool headHits(float x, float z, float q) const;
    // Whether any body segment overlaps the circle: straights by the two-axis test, arcs by
    // their arc point, closer than q + radius. For placing and showing items.
    bool bodyOverlapsCircle(float x, float z, float q) const;
    // Whether a segment, tested as checkSelfCollision does, hits the head.
    bool headHitsSegment(const BodySegment& segment) const;

    // Draws head, body with shadows, and tail; leaves the GL state as it found it, except
    // that the texture matrix is reset to identity. Once the snake has moved on a floor
    // (wrapAround), a part that reaches past an edge is drawn again moved by the floor's
    // width or depth, so that it comes in at the opposite edge; the caller's clip planes at
    // the floor's edges cut away what lies outside.
    void render() const;

    float headLength() const { return head->length; }
    float tailLength() const { return tail->length; }
    // What the segments may cover together: length - head - tail, but never less than
    // shortestBodyLength().
    float bodyLength() const;
    // The shortest body the snake keeps: a full circle of the turn radius, or one whole
    // turn's arc if that is longer, so that every turn can complete.
    float shortestBodyLength() const;
    // Where the head mesh is drawn.
    LocalFrame headFrame() const;

private:
    // The floor of the last wrapAround; 0 x 0 until then (drawn once, where it is).
    float floorWidth_ = 0.0f;
    float floorDepth_ = 0.0f;
    // Heading at the start of the current arc of the turn in progress, kept apart so that a
    // finished turn ends exactly the turning angle away from where it began.
    float turnStartHeading_ = 0.0f;

    void startTurn(float limit);
    void pushArc(const Vector3& point, float limit);
    // Lengthens the body after a straight move; true when the body has become one straight.
    bool extendAfterStraightMove();
    void consumeTail(bool collapsed);
    void placeTail();
    void updateHeadCircles();
    void warnIfTooShort() const;
};

// A move of the whole snake by whole floors, for drawing it across the wrap edges.
struct WrapOffset {
    float dx = 0.0f;
    float dz = 0.0f;
    bool operator==(const WrapOffset& o) const { return dx == o.dx && dz == o.dz; }
};

// Where a snake whose footprint spans [minX, maxX] x [minZ, maxZ] shows on a floor of
// width x depth centred on the origin: at (0, 0) first, then moved by the floor's width,
// depth or both wherever the moved footprint still overlaps the floor. A floor without area
// or a footprint that is not finite gives only (0, 0).
std::vector<WrapOffset> wrapOffsets(float minX, float maxX, float minZ, float maxZ, float width,
                                    float depth);
