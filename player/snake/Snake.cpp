/*
 * Moves, trims, tests and draws a snake whose body is a chain of path pieces, newest in front. In
 * advance a running turn recomputes the front arc from its fixed start, a straight move adds or
 * stretches a straight piece, then the chain is cut to bodyLength, the tail is put at the cut and
 * the head circles follow the head. That order matters, because the later stages read what the
 * earlier ones left. currentArc is a bare pointer into the chain and has to be cleared before its
 * arc is removed.
 */
#include "Snake.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Heading.h"
#include "TubeMesh.h"

namespace {

constexpr float PI = 3.14159265358979323846f;

float distance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return std::sqrt(d.dot(d));
}

// Texture 0 switches texturing off, so the piece shows in the plain current colour. Otherwise
// GL_MODULATE multiplies the skin by that colour, which keeps lighting visible on it.
void bindSkin(unsigned texture) {
    if (texture == 0) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace

Snake::Snake(const Vector3& position_, float heading_, float turningAngle_, float length_,
             float speed_)
    : length(length_),
      speed(speed_),
      heading(heading_),
      turningAngle(turningAngle_),
      position(position_) {
    // Head and tail have to exist before the last two calls, which read their lengths.
    head = std::make_unique<SnakeHead>(radius);
    head->buildMesh();
    tail = std::make_unique<SnakeTail>(position, heading, radius, textureRate);
    tail->buildMesh();
    pushArc(position, 0.0f);
    updateHeadCircles();
    warnIfTooShort();
}

void Snake::reset(const Vector3& position_, float heading_, float length_, float speed_) {
    heading = heading_;
    length = length_;
    position = position_;
    speed = speed_;
    turningLeft = turningRight = false;
    // Clearing the chain destroys the arc this points to, so the pointer is dropped first; pushArc
    // then sets it to the new marker.
    currentArc = nullptr;
    segments.clear();
    tail->position = position;
    tail->heading = heading;
    pushArc(position, 0.0f);
    updateHeadCircles();
    warnIfTooShort();
}

float Snake::shortestBodyLength() const {
    // With radius 0.5 the full circle is 3.14. A turning angle of 90 needs only 0.79, so the
    // circle decides; at 450 degrees the turn needs 3.93 and takes over.
    return std::max(2.0f * PI * radius, radius * std::fabs(turningAngle) * DEG_TO_RAD);
}

float Snake::bodyLength() const {
    return std::max(length - headLength() - tailLength(), shortestBodyLength());
}

void Snake::warnIfTooShort() const {
    if (length - headLength() - tailLength() >= shortestBodyLength()) return;
    printf("Snake length %f is too short: the snake keeps a length of %f\n", length,
           headLength() + tailLength() + shortestBodyLength());
}

LocalFrame Snake::headFrame() const {
    // The position lies at floor height, so the frame is raised by one radius to the tube's axis.
    return LocalFrame(position + Vector3(0.0f, radius, 0.0f), heading, 0.0f, true);
}

void Snake::pushArc(const Vector3& point, float limit) {
    auto arc = std::make_unique<ArcSegment>(point, heading, limit, radius, textureRate);
    // The raw pointer is taken before the move. It stays valid because the arc lives on the heap
    // and only its owner changes place.
    currentArc = arc.get();
    segments.push_front(std::move(arc));
}

void Snake::startTurn(float limit) {
    // A second turn would replace turnStartHeading_ and currentArc while the first still needs
    // them.
    if (turningLeft || turningRight) return;
    if (limit > 0.0f)
        turningLeft = true;
    else
        turningRight = true;
    // advance computes the whole turn from this heading, so it is stored before the first step
    // bends the snake.
    turnStartHeading_ = heading;
    pushArc(position, limit);
}

void Snake::turnLeft() {
    startTurn(std::fabs(turningAngle));
}

void Snake::turnRight() {
    startTurn(-std::fabs(turningAngle));
}

void Snake::advance(int elapsedMs) {
    // A negative time counts as no time, so the snake cannot run backwards along its path.
    int elapsed = std::max(elapsedMs, 0);
    // The turn code dereferences currentArc. A turn flag without an arc is dropped here and the
    // step goes straight.
    if ((turningLeft || turningRight) && !currentArc) turningLeft = turningRight = false;

    if (turningLeft || turningRight) {
        ArcSegment& arc = *currentArc;
        const float side = turningLeft ? 1.0f : -1.0f;
        const float rho = arc.turnRadius;
        const float limit = std::fabs(arc.turnLimit);
        const float newLength = arc.length + float(elapsed) * speed * 0.001f;
        // Arc length over radius gives the angle in radians: 0.785 units on a radius of 0.5 is 90
        // degrees.
        float phi = newLength / rho * RAD_TO_DEG;
        if (phi >= limit) {
            // The turn ends here; what is left of the frame is travelled straight.
            phi = limit;
            turningLeft = turningRight = false;
            // Length beyond the arc is turned back into time. With radius 0.5, limit 90, newLength
            // 1.0 and speed 5, the arc takes 0.785 and the other 0.215 gives 42 whole
            // milliseconds. Speed 0 would divide by zero, and the cap at elapsed keeps rounding
            // from adding time.
            const float restMs =
                speed > 0.0f ? (newLength - rho * phi * DEG_TO_RAD) / speed * 1000.0f : 0.0f;
            elapsed = restMs > 0.0f ? int(std::min(restMs, float(elapsed))) : 0;
        }
        const float phiRad = phi * DEG_TO_RAD;
        // The heading at the arc's start, heading - sweep, kept exactly since the turn began.
        const float startHeading = turnStartHeading_;
        // The point is computed from the arc's start each time, so rounding does not build up over
        // the frames. A left turn of 90 degrees from heading 0 with radius 0.5 ends 0.5 ahead and
        // 0.5 to the left, an offset of (-0.5, -0.5) in x and z.
        const Vector3 p =
            arc.startPoint + headingDirection(startHeading) * (rho * std::sin(phiRad)) +
            headingLeftNormal(startHeading) * (side * rho * (1.0f - std::cos(phiRad)));
        position.x = p.x;
        position.z = p.z;
        const float signedSweep = side * phi;
        heading = normalizeHeading(startHeading + signedSweep);
        arc.sweep = signedSweep;
        // rho * phi in radians, which is newLength itself until the turn is capped.
        arc.length = turningLeft || turningRight ? newLength : rho * phiRad;
        arc.endPoint = position;
        arc.endHeading = heading;
        arc.updateMesh();
    }

    bool collapsed = false;
    // Tested again rather than joined by an else: a turn that ended above has cleared its flag,
    // and the rest of its time is travelled here.
    if (!turningLeft && !turningRight) {
        position += headingDirection(heading) * (float(elapsed) * 0.001f * speed);
        collapsed = extendAfterStraightMove();
    }
    consumeTail(collapsed);
    placeTail();
    updateHeadCircles();
}

// Measures the straight run from the end of the newest arc to the head and makes the front piece
// that long. Measuring anew, instead of adding up steps, ties the length to the actual position.
bool Snake::extendAfterStraightMove() {
    const float budget = bodyLength();
    bool collapsed = false;
    float run = budget;
    if (currentArc) {
        run = distance(position, currentArc->endPoint);
        if (run >= budget) {
            run = budget;
            collapsed = true;
            // The run alone fills the body, so consumeTail is about to remove the arc. The pointer
            // goes first, and later steps then use the full budget as the run.
            currentArc = nullptr;
        }
    } else {
        collapsed = true;
    }
    // A turn that ends exactly with the step leaves no run, and no empty straight is added.
    if (run > 0.0f) {
        BodySegment& front = *segments.front();
        // After a turn, a wrap or a reset the front is an arc, so the run needs a piece of its
        // own. Otherwise the existing straight is stretched to the new head position.
        if (front.isArc()) {
            segments.push_front(
                std::make_unique<StraightSegment>(position, heading, run, radius, textureRate));
        } else {
            front.endPoint = position;
            front.setLength(run);
            front.updateMesh();
        }
    }
    return collapsed;
}

void Snake::consumeTail(bool collapsed) {
    // stop is the index of the last piece kept. Left at the chain's size, it makes the loop at the
    // end remove nothing.
    size_t stop = segments.size();
    if (collapsed) {
        // The front straight already has the length of the whole body, so everything behind it
        // goes.
        stop = 0;
    } else {
        const float budget = bodyLength();
        float used = 0.0f;
        for (size_t i = 0; i < segments.size(); ++i) {
            BodySegment& segment = *segments[i];
            const float remaining = budget - used;
            // Walks from the head and shortens the piece that crosses the budget. With a budget of
            // 5 and lengths 2, 2 and 3, the third is cut to 1 and anything older is dropped.
            // Setting the length leaves the end point alone, so the piece shrinks at its tail
            // side.
            if (segment.length > remaining) {
                segment.setLength(remaining);
                segment.updateMesh();
                stop = i;
                break;
            }
            used += segment.length;
        }
    }
    while (segments.size() > stop + 1) segments.pop_back();
}

void Snake::placeTail() {
    const BodySegment& back = *segments.back();
    if (!back.isArc()) {
        tail->position = static_cast<const StraightSegment&>(back).start();
        tail->heading = back.endHeading;
        return;
    }
    const auto& arc = static_cast<const ArcSegment&>(back);
    // startPoint still marks where the arc began, even after the cut has shortened it, so the
    // tail's place is worked out from the end. A marker has no sweep to work from and leaves the
    // tail's position unchanged.
    if (!arc.isMarker()) tail->position = arc.startFromEnd();
    tail->heading = arc.startHeading();
}

void Snake::updateHeadCircles() {
    const Vector3 d = headingDirection(heading);
    const float hl = headLength();
    auto place = [&](HeadCircle& c, float ahead, float r) {
        c.centreX = position.x + ahead * d.x;
        c.centreZ = position.z + ahead * d.z;
        c.radius = r;
    };
    // The bound circle spans the head from neck to tip, and the snout circle ends exactly at the
    // tip. With a head length of 2 and radius 0.5 the centres lie 1.0, 0.8 and 1.7 ahead, with
    // radii 1.0, 0.5 and 0.3.
    place(boundCircle, 0.5f * hl, 0.5f * hl);
    place(headCircle, 0.4f * hl, radius);
    place(snoutCircle, hl - 0.6f * radius, 0.6f * radius);
}

bool Snake::wrapAround(float width, float depth) {
    floorWidth_ = width;
    floorDepth_ = depth;
    // The edge point starts as the head position, so an axis that does not wrap keeps its
    // coordinate. Both axes can wrap in one call, at a corner.
    float edgeX = position.x, edgeZ = position.z;
    bool wrapped = false;
    if (position.x < -width / 2.0f) {
        // The head keeps its overshoot while the new arc starts on the edge itself. On a width of
        // 20, x = -10.3 becomes 9.7 and the arc starts at 10, so the next straight is measured
        // from there.
        position.x += width;
        edgeX = width / 2.0f;
        wrapped = true;
    }
    if (position.x > width / 2.0f) {
        position.x -= width;
        edgeX = -width / 2.0f;
        wrapped = true;
    }
    if (position.z < -depth / 2.0f) {
        position.z += depth;
        edgeZ = depth / 2.0f;
        wrapped = true;
    }
    if (position.z > depth / 2.0f) {
        position.z -= depth;
        edgeZ = -depth / 2.0f;
        wrapped = true;
    }
    if (!wrapped) return false;

    float remaining = 0.0f;
    // A turn in progress continues on the new arc with what it has left: 30 of 90 degrees done
    // leaves 60. After a finished turn the difference is 0, and with a straight in front it stays
    // 0, so the new arc is a marker.
    if (segments.front()->isArc() && currentArc)
        remaining = currentArc->turnLimit - currentArc->sweep;
    // The new arc begins at the present heading, and advance adds its sweep to this value. The old
    // start would count the degrees already turned twice.
    turnStartHeading_ = heading;
    pushArc(Vector3(edgeX, position.y, edgeZ), remaining);
    return true;
}

size_t Snake::firstTestedSegment() const {
    const size_t n = segments.size();
    // Returning the size makes the loop in checkSelfCollision run zero times.
    if (n < 3) return n;
    float covered = segments[0]->length + segments[1]->length + segments[2]->length;
    size_t k = 2;
    const float halfCircle = PI * radius;
    // The first two pieces are skipped whatever their length. With radius 0.5 the half circle is
    // 1.57; lengths 1, 0.3, 0.2 and 0.5 cover 1.5 up to index 2, so testing starts at index 3.
    while (covered < halfCircle) {
        ++k;
        if (k >= n) return n;
        covered += segments[k]->length;
    }
    return k;
}

bool Snake::headHitsSegment(const BodySegment& segment) const {
    // Quick rejection, no wider than the exact tests: a straight's rectangle lies within
    // length + radius of its end point, an arc's point within radius of it.
    const bool arc = segment.isArc();
    const float dx = boundCircle.centreX - segment.endPoint.x;
    const float dz = boundCircle.centreZ - segment.endPoint.z;
    const float reach = boundCircle.radius + radius + (arc ? radius : segment.length) + 0.001f;
    if (dx * dx + dz * dz > reach * reach) return false;

    if (arc) {
        const Vector3 p = arcPoint(static_cast<const ArcSegment&>(segment), radius);
        return headHits(p.x, p.z, radius);
    }
    return headHits(straightSegmentRectangle(static_cast<const StraightSegment&>(segment), radius));
}

bool Snake::checkSelfCollision() const {
    const size_t n = segments.size();
    for (size_t i = firstTestedSegment(); i < n; ++i)
        if (headHitsSegment(*segments[i])) return true;
    return false;
}

bool Snake::headHits(const CollisionRectangle& rect) const {
    return headHitsRectangle(boundCircle, headCircle, snoutCircle, rect);
}

bool Snake::headHits(float x, float z, float q) const {
    return headHitsCircle(boundCircle, headCircle, snoutCircle, x, z, q);
}

// Goes through the whole chain, including the pieces right behind the head that checkSelfCollision
// leaves out.
bool Snake::bodyOverlapsCircle(float x, float z, float q) const {
    for (const auto& segment : segments) {
        if (segment->isArc()) {
            const Vector3 p = arcPoint(static_cast<const ArcSegment&>(*segment), radius);
            const float dx = p.x - x, dz = p.z - z;
            if (std::sqrt(dx * dx + dz * dz) < q + radius) return true;
        } else if (circleTouchesRectangle(
                       x, z, q,
                       straightSegmentRectangle(static_cast<const StraightSegment&>(*segment),
                                                radius))) {
            return true;
        }
    }
    return false;
}

void Snake::render() const {
    // Colour, enables, texture state and matrix mode come back with glPopAttrib. Matrices are not
    // part of these attributes, so they are pushed separately below.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);

    const LocalFrame headPlace = headFrame();
    std::vector<Vector3> shadow;
    head->addShadow(shadow, headPlace);
    for (const auto& segment : segments) segment->addShadow(shadow);
    tail->addShadow(shadow);

    // The shadows cover the tube's footprint; a radius more takes in the head's and tail's
    // rounded ends whatever the light.
    float minX = position.x, maxX = position.x, minZ = position.z, maxZ = position.z;
    for (const Vector3& p : shadow) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // Until wrapAround has stored a floor size, this gives a single place without a shift.
    const std::vector<WrapOffset> places = wrapOffsets(minX - radius, maxX + radius, minZ - radius,
                                                       maxZ + radius, floorWidth_, floorDepth_);

    for (const WrapOffset& place : places) {
        glPushMatrix();
        glTranslatef(place.dx, 0.0f, place.dz);
        // Every piece's shadow in one run. The shadows lie on the floor under the tube, so
        // drawing them before the tube shows the same as drawing each before its own piece.
        tube::beginShadow();
        glBegin(GL_TRIANGLES);
        for (const Vector3& p : shadow) glVertex3f(p.x, p.y, p.z);
        glEnd();
        tube::endShadow();

        // The head's vertices go to GL in local coordinates, so its frame is multiplied onto the
        // matrix. It has to be popped before the body, whose pieces bring their own frames and
        // would otherwise be moved twice.
        glPushMatrix();
        headPlace.multiplyGL();
        bindSkin(headTexture);
        tube::drawTriangles(head->vertices, head->triangles, head->sides);
        glPopMatrix();

        // The body skin runs on from segment to segment: each segment's s starts at 0 at its
        // head end and is moved by the length drawn so far. The quarter turn in t puts the
        // pattern's middle on the back. Body and tail are placed on the CPU, so they reach GL
        // as one draw.
        bindSkin(skinTexture);
        // Starts at 0 again for each place, so the copy across an edge carries the same pattern.
        // After pieces of length 2 and 1 at a rate of 0.3, the next starts at s = 0.9, and the
        // tail carries on from the last value.
        float ds = 0.0f;
        const float dt = 0.25f;
        for (const auto& segment : segments) {
            tube::drawTriangles(segment->vertices, segment->triangles, segment->sides,
                                segment->frame(), ds, dt);
            ds += segment->length * textureRate;
        }
        tube::drawTriangles(tail->vertices, tail->triangles, tail->sides, tail->frame(), ds, dt);
        glPopMatrix();
    }

    glPopAttrib();
}

std::vector<WrapOffset> wrapOffsets(float minX, float maxX, float minZ, float maxZ, float width,
                                    float depth) {
    std::vector<WrapOffset> places{WrapOffset{}};
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (!(width > 0.0f && depth > 0.0f) || !std::isfinite(width) || !std::isfinite(depth) ||
        !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minZ) ||
        !std::isfinite(maxZ))
        return places;
    const float halfW = width / 2.0f, halfD = depth / 2.0f;
    for (int i = -1; i <= 1; ++i)
        for (int k = -1; k <= 1; ++k) {
            if (i == 0 && k == 0) continue;
            const float dx = float(i) * width, dz = float(k) * depth;
            // Strict comparisons leave out a copy that would only touch an edge. On a 20 x 20
            // floor, a footprint with x from -11 to -8 and z from 0 to 1 moves to 9 to 12 for i =
            // 1, which overlaps, so (20, 0) is added.
            if (maxX + dx > -halfW && minX + dx < halfW && maxZ + dz > -halfD && minZ + dz < halfD)
                places.push_back({dx, dz});
        }
    return places;
}
