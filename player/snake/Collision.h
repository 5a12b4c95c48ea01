#pragma once

#include "HeadCircle.h"
#include "Vector3.h"

class ArcSegment;
class StraightSegment;

// Collision geometry in the floor plane: only x and z of every point are used.

// Distance from q to the segment from a to b.
float distanceToSegment(const Vector3& q, const Vector3& a, const Vector3& b);

// A rectangle around `centre`: half-length halfA along the unit direction axisA and halfB
// along the perpendicular unit direction axisB.
struct CollisionRectangle {
    Vector3 centre;
    Vector3 axisA;
    float halfA = 0.0f;
    Vector3 axisB;
    float halfB = 0.0f;
};

// The two-axis test: a circle touches the rectangle when it lies within halfB + r of the
// rectangle's a-axis segment and within halfA + r of its b-axis segment (both inclusive).
// Near the corners this accepts slightly less than an exactly rounded rectangle.
bool circleTouchesRectangle(float x, float z, float r, const CollisionRectangle& rect);

// A wall of the level: width across its orientation, depth along it. At orientation 0 the
// width runs along x and the depth along z.
CollisionRectangle wallRectangle(float centerX, float centerZ, float width, float depth,
                                 float orientationDeg);

// A straight body piece as a band of half-width `snakeRadius` around its centre line.
CollisionRectangle straightSegmentRectangle(const StraightSegment& segment, float snakeRadius);

// The one point standing for an arc in the collision tests: end - rho sin(sweep / 2) d(end
// heading); its circle has radius rho.
Vector3 arcPoint(const ArcSegment& arc, float rho);

// The head hits a rectangle when the bound circle touches it and the head circle or the
// snout circle does too; a bound circle that misses decides alone.
bool headHitsRectangle(const HeadCircle& bound, const HeadCircle& head, const HeadCircle& snout,
                       const CollisionRectangle& rect);

// The same for a circle at (x, z) of radius q, with strict comparisons: circles that only
// touch do not hit.
bool headHitsCircle(const HeadCircle& bound, const HeadCircle& head, const HeadCircle& snout,
                    float x, float z, float q);
