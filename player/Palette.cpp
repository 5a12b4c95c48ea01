#include "Palette.h"

#include "Item.h"

Rgb specialItemColour(int itemType) {
    // As the level's items draw themselves in play (Item::render).
    switch (itemType) {
        case ITEM_LIFE_EXTRA:
            return {1, 0, 0};
        case ITEM_NO_GROWTH:
            return {1, 1, 1};
        case ITEM_DECREASE_LENGTH:
            return {0.8f, 0, 0.8f};
        case ITEM_INCREASE_SPEED:
            return {1, 1, 0};
        case ITEM_DECREASE_SPEED:
            return {0.8f, 0.8f, 0};
        default:
            return {0, 0, 0};
    }
}

std::vector<TextColourPair> textColourPairs() {
    using namespace palette;
    return {
        {"menu title", kTitle, kBackground},
        {"menu item", kItem, kBackground},
        {"selected menu item on its bar", kSelectedItem, kSelectionBar},
        {"notes, hints and list marks", kNote, kBackground},
        {"HUD score, lives and game over", kHudText, kHudPlate, kHudPlateAlpha},
        {"HUD message", kHudMessage, kHudPlate, kHudPlateAlpha},
    };
}
