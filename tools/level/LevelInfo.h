#pragma once

#include <cstdio>
#include <string>

struct LoadedLevel;

// A short human summary of a read level: floor, walls, items by type,
// lights, textures, sky box and the snake's start.
void printLevelInfo(FILE* out, const std::string& path, const LoadedLevel& level);
