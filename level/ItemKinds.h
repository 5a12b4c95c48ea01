#pragma once

// Every kind of item a level may hold, one row each: what the file calls it,
// what the programs call it and show of it, and what its amount means. The
// game, its help page and HUD, the editor's item list, the level check and
// the level tool all read this table; what eating a special item does is
// the game's (player/ItemEffects.cpp), one function per kind.
//
// A new kind: its ItemTypeID below, its row in ItemKinds.cpp, its effect in
// the game.

#include <cstddef>

// The ItemTypeID of each kind in the level file.
enum ItemType {
    ITEM_NORMAL = 16,
    ITEM_LIFE_EXTRA = 17,
    ITEM_NO_GROWTH = 18,
    ITEM_DECREASE_LENGTH = 19,
    ITEM_INCREASE_SPEED = 20,
    ITEM_DECREASE_SPEED = 21,
};

// Components 0 to 1 as handed to glColor.
struct ItemColour {
    float r = 0, g = 0, b = 0;
};

struct ItemKind {
    int id;  // ItemTypeID
    // Lower case, in running text: the level tool's summary ("2 extra life").
    const char* name;
    // A word or two for a list to choose from (the editor's item list).
    const char* label;
    // The help page's line for a special item.
    const char* help;
    // Food (the normal item, placed by the game, counted for the goal) or a
    // special item (placed in the level, back after its respawn time).
    bool special;
    // The sign inside the ball: a plus, or a minus (no upright bar).
    bool plusSign;
    // The ball and the sign in play (the ball at half opacity) ...
    ItemColour playColour;
    // ... and the item on the plan, darker, to stand out on the plan's white.
    ItemColour planColour;
    // Whether the item's Amount means anything for this kind, and what a
    // fresh item of the kind starts with.
    bool hasAmount;
    float defaultAmount;
    // A timed effect lasts Amount seconds of the game clock; the heads-up
    // display names it by timedName while it runs.
    bool timed;
    const char* timedName;
};

// Every kind, the normal item first, then the special items in the order
// the help page and the editor list them.
struct ItemKindList {
    const ItemKind* first;
    size_t count;
    const ItemKind* begin() const { return first; }
    const ItemKind* end() const { return first + count; }
    size_t size() const { return count; }
    const ItemKind& operator[](size_t i) const { return first[i]; }
};
ItemKindList itemKinds();
// The special kinds only (every row but the normal item), in the same order.
ItemKindList specialItemKinds();

// The row of ItemTypeID `id`, or nullptr when no kind has it.
const ItemKind* findItemKind(int id);
// The row's place in itemKinds(), or -1.
int itemKindIndex(int id);

// The ItemTypeIDs of every kind (or of the special kinds) for a message:
// "16 to 21", or listed one by one when they are not consecutive.
const char* itemKindIds(bool specialOnly);

// The plan's colour of an item of no known kind.
constexpr ItemColour kUnknownItemPlanColour{0.5f, 0.4f, 0.2f};
