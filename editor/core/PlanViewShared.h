#pragma once

// What the parts of the plan view's code share (CEditGLView.cpp, its
// drawing, its gestures).

#include <cstdio>
#include <string>

#include "LevelFloor.h"
#include "PlacedNode.h"

namespace planview {

inline std::string format(const char* layout, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, layout, a, b);
    return text;
}

// How far (pixels) the pointer goes before a press on the floor becomes a
// rubber band, and how near a handle a press takes it.
constexpr int kBandThreshold = 3;
constexpr int kHandleReach = 6;
constexpr int kHandleSize = 7;
// The radius (pixels) of a decoration's or light's mark in the plan.
constexpr int kMarkRadius = 6;

// What drags, nudges and turns move: anything but the floor.
inline bool movable(const PlacedNode* node) {
    return node && !dynamic_cast<const LevelFloor*>(node);
}

}  // namespace planview
