#pragma once

#include <vector>

// Places the controls of a form laid out in dialog units so that every
// control gets at least the size its toolkit needs, without two controls
// running into each other.
//
// Dialog units follow the font, but the desktop's fields, buttons and spin
// arrows have paddings of their own and may need more room than their units
// give. A control that needs more grows in place (to the right, and about its
// middle vertically); a group box grows around what it holds. Only when that
// makes two controls meet, or takes a control out of its box, is the whole
// layout stretched along that axis, as little as needed, so the form keeps its
// proportions.
namespace formlayout {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(const Rect& r) const {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const Rect& r) const {
        return r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
    }
};

struct Item {
    Rect slot;                          // the control's dialog units converted to pixels
    int needWidth = 0, needHeight = 0;  // the least the control needs, in pixels
    bool box = false;                   // a group box: it holds what its slot holds
};

struct Result {
    std::vector<Rect> rects;  // one for each item, in order
    double scaleX = 1, scaleY = 1;
    int width = 0, height = 0;  // the extent of all rects from the origin
};

// The least room a box leaves between what it holds and its right and bottom edges.
constexpr int kBoxMargin = 4;

Result layout(const std::vector<Item>& items, double maxScale = 2.5);

}  // namespace formlayout
