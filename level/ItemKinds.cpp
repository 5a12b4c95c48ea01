#include "ItemKinds.h"

#include <string>

namespace {

// The design's numbers for the amounts the editor gives a fresh item. The
// colours keep every kind apart for colour-blind players too: faster is
// yellow and slower blue, no growth grey (tested in the level library's
// tests under simulated colour blindness).
const ItemKind kKinds[] = {
    {ITEM_NORMAL,
     "normal",
     "Food",
     "Food: the snake grows",
     false,
     true,
     {0.4f, 1, 1},
     {0.2f, 0.6f, 0.6f},
     false,
     0,
     false,
     nullptr},
    {ITEM_LIFE_EXTRA,
     "extra life",
     "Extra life",
     "Extra life",
     true,
     true,
     {1, 0, 0},
     {0.6f, 0, 0},
     false,
     0,
     false,
     nullptr},
    {ITEM_NO_GROWTH,
     "no growth",
     "No growth",
     "No growth for a while",
     true,
     true,
     {0.6f, 0.6f, 0.6f},
     {0.35f, 0.35f, 0.35f},
     true,
     5,
     true,
     "NO GROWTH"},
    {ITEM_DECREASE_LENGTH,
     "shorter snake",
     "Shorter snake",
     "Shorter snake",
     true,
     false,
     {0.7f, 0, 0.6f},
     {0.5f, 0, 0.45f},
     true,
     0.5f,
     false,
     nullptr},
    {ITEM_INCREASE_SPEED,
     "faster",
     "Faster snake",
     "Faster snake",
     true,
     true,
     {1, 1, 0},
     {0.75f, 0.6f, 0},
     true,
     0.1f,
     false,
     nullptr},
    {ITEM_DECREASE_SPEED,
     "slower",
     "Slower snake",
     "Slower snake",
     true,
     false,
     {0, 0.2f, 1},
     {0, 0.15f, 0.7f},
     true,
     0.1f,
     false,
     nullptr},
};
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// The normal item is the table's first row, every special item after it.
static_assert(kKindCount > 1, "the normal item and at least one special item");

std::string idsOf(size_t from) {
    bool consecutive = true;
    for (size_t i = from + 1; i < kKindCount; ++i)
        consecutive = consecutive && kKinds[i].id == kKinds[i - 1].id + 1;
    if (consecutive)
        return std::to_string(kKinds[from].id) + " to " + std::to_string(kKinds[kKindCount - 1].id);
    std::string ids;
    for (size_t i = from; i < kKindCount; ++i)
        ids += (ids.empty() ? "" : ", ") + std::to_string(kKinds[i].id);
    return ids;
}

}  // namespace

ItemKindList itemKinds() {
    return {kKinds, kKindCount};
}

ItemKindList specialItemKinds() {
    return {kKinds + 1, kKindCount - 1};
}

const ItemKind* findItemKind(int id) {
    const int i = itemKindIndex(id);
    return i < 0 ? nullptr : &kKinds[i];
}

int itemKindIndex(int id) {
    for (size_t i = 0; i < kKindCount; ++i)
        if (kKinds[i].id == id) return int(i);
    return -1;
}

const char* itemKindIds(bool specialOnly) {
    static const std::string all = idsOf(0), special = idsOf(1);
    return (specialOnly ? special : all).c_str();
}
