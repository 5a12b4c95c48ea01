#pragma once

// The colours of the player's screens, in one place: the menu pages, the
// heads-up display and the help page's item colours. Components 0 to 1 as
// they are handed to glColor (gamma-encoded, as the screen shows them).

#include <string>
#include <vector>

struct Rgb {
    float r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

namespace palette {
// The menu screen is drawn on black.
constexpr Rgb kBackground{0, 0, 0};
constexpr Rgb kTitle{1, 1, 1};
// An item that is not selected.
constexpr Rgb kItem{1.0f, 0.62f, 0.55f};
// The selected item: white text on a steady red bar, the marker in front.
constexpr Rgb kSelectedItem{1, 1, 1};
constexpr Rgb kSelectionBar{0.55f, 0.0f, 0.0f};
// A page's notes along the bottom, the hints and the "more" marks of a list.
constexpr Rgb kNote{0.8f, 0.8f, 0.8f};

// The heads-up display: its lines stand on dark plates over the level.
constexpr Rgb kHudText{1, 1, 1};
constexpr Rgb kHudMessage{1, 1, 0};
constexpr Rgb kHudPlate{0, 0, 0};
constexpr float kHudPlateAlpha = 0.75f;
}  // namespace palette

// The colour a special item of `itemType` (ItemKinds.h) is drawn in, in play:
// the colour of its ball and its sign. Black for any other type.
Rgb specialItemColour(int itemType);

// Every colour of text of the screens with the colour behind it, for the
// check of their contrast. `plateAlpha` < 1: the text stands on a plate of
// `background` with that opacity over the level, whose colour can be any.
struct TextColourPair {
    std::string what;
    Rgb text;
    Rgb background;
    float plateAlpha = 1;
};
std::vector<TextColourPair> textColourPairs();
