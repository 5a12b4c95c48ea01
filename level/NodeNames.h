#pragma once

#include <string>

class Wall;
class Item;

// How the level check, and whoever lists a level's nodes beside its
// findings, name walls and items: by their number among the nodes of their
// kind in the file (from 1, the whole tree in document order) and their place,
// "Wall 3 (centre 2, -4)", "Item 1 (type 17 at 4, -4)".
std::string wallName(int number, const Wall& wall);
std::string itemName(int number, const Item& item);
