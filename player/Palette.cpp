/*
 * Looks up colours: the play colour of a special item by its type, and the text and background
 * pairs for the contrast check.
 */
#include "Palette.h"

#include "ItemKinds.h"

Rgb specialItemColour(int itemType) {
    // As the level's items draw themselves in play (Item::render).
    const ItemKind* kind = findItemKind(itemType);
    // Covers both an unknown type and a known kind that is not special.
    if (!kind || !kind->special) return {0, 0, 0};
    return {kind->playColour.r, kind->playColour.g, kind->playColour.b};
}

std::vector<TextColourPair> textColourPairs() {
    using namespace palette;
    // Rows without a fourth value keep plateAlpha at 1, an opaque background.
    return {
        {"menu title", kTitle, kBackground},
        {"menu item", kItem, kBackground},
        {"selected menu item on its bar", kSelectedItem, kSelectionBar},
        {"notes, hints and list marks", kNote, kBackground},
        {"HUD score, lives and game over", kHudText, kHudPlate, kHudPlateAlpha},
        {"HUD message", kHudMessage, kHudPlate, kHudPlateAlpha},
    };
}
