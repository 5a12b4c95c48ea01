/*
 * Sets the fields shared by straights and arcs; both points start at the end point given.
 */
#include "BodySegment.h"

BodySegment::BodySegment(const Vector3& endPoint_, float endHeading_, float length_, float radius_,
                         float textureRate_)
    : endHeading(endHeading_),
      radius(radius_),
      textureRate(textureRate_),
      endPoint(endPoint_),
      startPoint(endPoint_),
      length(length_) {}
