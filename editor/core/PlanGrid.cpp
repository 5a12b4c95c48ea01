/*
 * Rounds plan coordinates to the grid for corners, inserted items, drags and new walls; the
 * functions keep no state, and g must be above zero.
 */
#include "PlanGrid.h"

#include <cmath>

namespace plangrid {

double snapToLine(double v, double g) {
    return g * std::floor(v / g + 0.5);
}

double snapToCell(double v, double g) {
    // The half step goes away from zero: with g 4, v -5 gives -4 - 2 = -6.
    const double s = v < 0 ? -1.0 : 1.0;
    return g * std::trunc(v * (1.0 / g)) + s * g / 2.0;
}

double dragStep(double pointer, double grab, double offset, double g) {
    return grab + offset + nearestSteps(pointer - grab, g);
}

double nearestSteps(double d, double g) {
    return g * std::round(d / g);
}

Span wallSpan(float start, float corner, double g) {
    const float d = std::fabs(corner - start);
    const float gf = static_cast<float>(g);
    if (d < gf) return {gf, start + gf / 2};
    return {d, (corner + start) / 2};
}

}  // namespace plangrid
