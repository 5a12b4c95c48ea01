#pragma once

#include <cstdlib>

// The game's random values, 0 to 32767, from the C library's rand() (never
// seeded, so every run draws the same sequence). glibc's rand() reaches
// RAND_MAX = 2^31 - 1; only its low 15 bits are used, so the scale factors
// of the rules (1/32767) keep their meaning.
inline int gameRandom() {
    return std::rand() % 32768;
}
