/*
 * Formats the number and place of a wall or item as text; %g keeps each number short, so 160 bytes
 * hold the longest result.
 */
#include "NodeNames.h"

#include <cstdio>

#include "Item.h"
#include "Wall.h"

std::string wallName(int number, const Wall& wall) {
    char buffer[160];
    snprintf(buffer, sizeof buffer, "Wall %d (centre %g, %g)", number, wall.x, wall.z);
    return buffer;
}

std::string itemName(int number, const Item& item) {
    char buffer[160];
    snprintf(buffer, sizeof buffer, "Item %d (type %d at %g, %g)", number, item.itemType, item.x,
             item.z);
    return buffer;
}
