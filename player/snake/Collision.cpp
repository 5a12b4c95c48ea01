/*
 * Decides in the floor plane whether circles meet rectangles or other circles. Walls and straight
 * body pieces are first turned into a CollisionRectangle and arcs into a single point, and the
 * head tests then try the bound circle before the two finer ones. Nothing here keeps state.
 */
#include "Collision.h"

#include <cmath>

#include "ArcSegment.h"
#include "Heading.h"
#include "StraightSegment.h"

float distanceToSegment(const Vector3& q, const Vector3& a, const Vector3& b) {
    const float ux0 = b.x - a.x, uz0 = b.z - a.z;
    const float l = std::sqrt(ux0 * ux0 + uz0 * uz0);
    // Points a and b may coincide. The direction then stays zero instead of dividing by zero, t
    // comes out as 0 and the result is the distance to a.
    const float ux = l > 0.0f ? ux0 / l : ux0;
    const float uz = l > 0.0f ? uz0 / l : uz0;
    const float t = (q.x - a.x) * ux + (q.z - a.z) * uz;
    float nx, nz;
    // t is the distance along the segment, clamped to its ends. With a = (0, 0), b = (10, 0) and q
    // = (13, 4), t = 13 passes b, so the result is 5.
    if (t <= 0.0f) {
        nx = a.x;
        nz = a.z;
    } else if (l <= t) {
        nx = b.x;
        nz = b.z;
    } else {
        nx = a.x + t * ux;
        nz = a.z + t * uz;
    }
    const float dx = q.x - nx, dz = q.z - nz;
    return std::sqrt(dx * dx + dz * dz);
}

bool circleTouchesRectangle(float x, float z, float r, const CollisionRectangle& rect) {
    // A centre well beyond the circle around the rectangle touches nothing:
    // the answer of the two distances below, found without them (the
    // autopilot asks this hundreds of thousands of times a second). The
    // margin keeps the shortcut clear of rounding.
    const float cx = x - rect.centre.x, cz = z - rect.centre.z;
    // A circle that passes the first distance test below has its centre at most halfA + halfB + r
    // from the rectangle's centre.
    const float beyond = rect.halfA + rect.halfB + r + 0.01f;
    if (cx * cx + cz * cz > beyond * beyond) return false;
    const Vector3 q(x, 0.0f, z);
    const Vector3 a = rect.axisA * rect.halfA;
    const Vector3 b = rect.axisB * rect.halfB;
    // Each distance limits what the other lets through. With halfA = 2, halfB = 1 and r = 0.5, a
    // centre 3 along axis A is 1 from the first segment and passes, but fails the second since 3 >
    // 2.5.
    return distanceToSegment(q, rect.centre + a, rect.centre - a) <= rect.halfB + r &&
           distanceToSegment(q, rect.centre + b, rect.centre - b) <= rect.halfA + r;
}

CollisionRectangle wallRectangle(float centerX, float centerZ, float width, float depth,
                                 float orientationDeg) {
    CollisionRectangle rect;
    rect.centre = {centerX, 0.0f, centerZ};
    rect.axisA = headingDirection(orientationDeg);
    rect.halfA = depth / 2.0f;
    rect.axisB = headingLeftNormal(orientationDeg);
    rect.halfB = width / 2.0f;
    return rect;
}

CollisionRectangle straightSegmentRectangle(const StraightSegment& segment, float snakeRadius) {
    CollisionRectangle rect;
    rect.axisA = headingDirection(segment.endHeading);
    rect.halfA = segment.length / 2.0f;
    rect.centre = segment.endPoint - rect.axisA * rect.halfA;
    rect.axisB = headingLeftNormal(segment.endHeading);
    rect.halfB = snakeRadius;
    return rect;
}

Vector3 arcPoint(const ArcSegment& arc, float rho) {
    // The absolute value makes left and right turns alike. A sweep of 90 or -90 with rho = 0.5
    // puts the point 0.354 behind the end.
    const float halfSweep = 0.5f * std::fabs(arc.sweep) * DEG_TO_RAD;
    return arc.endPoint - headingDirection(arc.endHeading) * (rho * std::sin(halfSweep));
}

bool headHitsRectangle(const HeadCircle& bound, const HeadCircle& head, const HeadCircle& snout,
                       const CollisionRectangle& rect) {
    if (!circleTouchesRectangle(bound.centreX, bound.centreZ, bound.radius, rect)) return false;
    return circleTouchesRectangle(head.centreX, head.centreZ, head.radius, rect) ||
           circleTouchesRectangle(snout.centreX, snout.centreZ, snout.radius, rect);
}

namespace {
bool circlesOverlap(const HeadCircle& c, float x, float z, float q) {
    const float dx = c.centreX - x, dz = c.centreZ - z;
    return std::sqrt(dx * dx + dz * dz) < c.radius + q;
}
}  // namespace

bool headHitsCircle(const HeadCircle& bound, const HeadCircle& head, const HeadCircle& snout,
                    float x, float z, float q) {
    if (!circlesOverlap(bound, x, z, q)) return false;
    return circlesOverlap(head, x, z, q) || circlesOverlap(snout, x, z, q);
}
