#pragma once

#include "Playtest.h"

// What the plan shows of a playtest over the level: a heat map of where
// snakes died, where food appeared and the way the snakes went. Made once
// from a report; drawn over the plan in the plan's own (floor) coordinates.
struct PlaytestOverlay {
    PlaytestReport report;
    PlaytestHeatMap heat;

    explicit PlaytestOverlay(PlaytestReport played)
        : report(std::move(played)), heat(crashHeatMap(report, 1.0f)) {}

    // The colour of heat `h` (0 none to the peak): from a faint yellow to
    // red; alpha 0 where there is none.
    struct Colour {
        float r, g, b, a;
    };
    Colour heatColour(float h) const;
};

// Draws the overlay over the plan (GL, the plan view's camera set); `pixel`
// is the size of a screen pixel in floor units.
void drawPlaytestOverlay(const PlaytestOverlay& overlay, float pixel);
