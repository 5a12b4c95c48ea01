#pragma once

// Where each piece of a menu page goes in a window of a given size, worked
// out without drawing: MenuView draws it, the menu's pointer test reads it,
// tests check that every page fits. Window pixels with the origin at the
// bottom-left corner, as GL draws them.

#include <string>
#include <vector>

#include "Palette.h"

class Menu;

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;  // (x, y): bottom-left corner
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool overlaps(const ScreenRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// The pixel size of a glyph in a window of w x h pixels: 16 up to about
// 1200 x 900, then 8 more for each half of 800 x 600 that both sides grow.
int glyphSizeFor(int w, int h);

// Splits `text` into lines of at most `columns` characters: at the last
// blank or after the last "/" that fits (a path breaks between its folders),
// failing both anywhere.
std::vector<std::string> wrapText(const std::string& text, int columns);

// One line of text: (x, y) is the bottom-left corner of its first glyph.
struct TextLine {
    int x = 0, y = 0;
    std::string text;
    Rgb colour;
    int item = -1;  // the menu item it shows, -1: none
    ScreenRect rect(int glyph) const { return {x, y, int(text.size()) * glyph, glyph}; }
};

struct ColourSwatch {
    ScreenRect rect;
    Rgb colour;
};

struct MenuScreen {
    int width = 0, height = 0;
    int glyph = 16;
    ScreenRect banner;  // width 0: no banner
    std::vector<TextLine> lines;
    ScreenRect selectionBar;  // behind the selected item (width 0: none shown)
    std::vector<ColourSwatch> swatches;
    // The name entry box: its top row's bottom-left corner (nameEntry only).
    int boxX = 0, boxY = 0;
    // Where the pointer reaches each item that is shown.
    struct ItemArea {
        int item;
        ScreenRect rect;
    };
    std::vector<ItemArea> itemAreas;
    int firstRow = 0;  // the first row of the list that is shown
};

// The text of the marks of a list longer than the window.
constexpr const char* kMoreAbove = "^ more";
constexpr const char* kMoreBelow = "v more";

// The page `menu` shows, laid out for a window of w x h pixels: the banner
// centred at the top, the title and the items in a column centred below it
// (a long list scrolls so that the selected item shows, from the menu's
// firstRow), the notes along the bottom.
MenuScreen layoutMenu(const Menu& menu, int w, int h);
