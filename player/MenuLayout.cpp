#include "MenuLayout.h"

#include <algorithm>

#include "Menu.h"
#include "TextFormat.h"

int glyphSizeFor(int w, int h) {
    // Whole and half steps of 800 x 600: the font's 16-pixel glyphs are
    // drawn at 16, 24, 32 ... pixels.
    const int halves = std::min(w * 2 / 800, h * 2 / 600);
    return 8 * std::max(2, halves);
}

std::vector<std::string> wrapText(const std::string& text, int columns) {
    columns = std::max(1, columns);
    std::vector<std::string> lines;
    std::string rest = text;
    auto trimRight = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    while (int(rest.size()) > columns) {
        // The later of the last blank and the place after the last "/" that
        // leave something on the line; failing both, the line is cut full.
        size_t take = size_t(columns), skip = size_t(columns);
        const size_t blank = rest.rfind(' ', size_t(columns));
        const size_t slash = rest.rfind('/', size_t(columns - 1));
        const bool blankFits =
            blank != std::string::npos && !trimRight(rest.substr(0, blank)).empty();
        const bool slashFits = slash != std::string::npos && slash > 0;
        if (slashFits && (!blankFits || slash + 1 > blank)) {
            take = skip = slash + 1;
        } else if (blankFits) {
            take = skip = blank;
        }
        while (skip < rest.size() && rest[skip] == ' ') ++skip;
        lines.push_back(trimRight(rest.substr(0, take)));
        rest = rest.substr(skip);
    }
    if (!rest.empty() || lines.empty()) lines.push_back(rest);
    return lines;
}

namespace {

struct Row {
    int item;
    std::string text;
    bool swatch;  // the item's colour stands in front of this row
};

}  // namespace

MenuScreen layoutMenu(const Menu& menu, int w, int h) {
    using namespace palette;
    MenuScreen screen;
    screen.width = w;
    screen.height = h;
    const int g = glyphSizeFor(w, h);
    screen.glyph = g;
    const int margin = g;
    const int spacing = g + 5 * g / 16;  // from one row to the next
    const int columns = std::max(8, (w - 2 * margin) / g);
    // Positions are worked out from the top; `gl` turns a row's top into GL's y.
    auto gl = [&](int top, int height) { return h - top - height; };

    int top = margin / 2;
    if (menu.bannerAspect() > 0) {
        const int bannerHeight =
            std::max(0, std::min(h / 4, int(float(w - 2 * margin) / menu.bannerAspect())));
        const int bannerWidth = int(float(bannerHeight) * menu.bannerAspect() + 0.5f);
        screen.banner = {(w - bannerWidth) / 2, gl(top, bannerHeight), bannerWidth, bannerHeight};
        top += bannerHeight + g;
    }

    std::vector<std::string> head =
        wrapText(menu.nameEntry() ? kNameEntryLabel : menu.title(), columns);
    // The column's width in glyphs: the widest of its lines.
    int blockColumns = 0;
    for (const std::string& line : head) blockColumns = std::max(blockColumns, int(line.size()));

    std::vector<Row> rows;
    std::vector<std::string> hint;
    if (menu.nameEntry()) {
        blockColumns = std::max(blockColumns, menu.box().maximumLength + 2);
        if (!menu.nameNote().empty()) hint = wrapText(menu.nameNote(), columns);
        for (const std::string& line :
             wrapText(menu.device() == InputDevice::Gamepad ? kNameEntryPadHint : kNameEntryHint,
                      columns))
            hint.push_back(line);
        for (const std::string& line : hint)
            blockColumns = std::max(blockColumns, int(line.size()));
    } else {
        for (size_t i = 0; i < menu.items().size(); ++i) {
            const MenuItem& item = menu.items()[i];
            const int lead = 2 + (item.swatch ? 2 : 0);  // the marker, the colour
            bool first = true;
            for (const std::string& line : wrapText(item.text, columns - lead)) {
                rows.push_back({int(i), line, item.swatch && first});
                blockColumns = std::max(blockColumns, lead + int(line.size()));
                first = false;
            }
        }
    }
    blockColumns = std::min(blockColumns, columns);
    const int x0 = std::max(margin, (w - blockColumns * g) / 2);

    for (const std::string& line : head) {
        screen.lines.push_back({x0, gl(top, g), line, kTitle});
        top += spacing;
    }
    top += g / 2;

    // Notes along the bottom, each line centred.
    const std::vector<std::string> notes =
        menu.nameEntry() ? std::vector<std::string>() : wrapText(menu.footer(), columns);
    int bottom = h - margin;  // below the list
    if (!menu.footer().empty()) {
        const int notesTop = h - margin - g - (int(notes.size()) - 1) * spacing;
        for (size_t k = 0; k < notes.size(); ++k) {
            const int x = std::max(margin, (w - int(notes[k].size()) * g) / 2);
            screen.lines.push_back({x, gl(notesTop + int(k) * spacing, g), notes[k], kNote});
        }
        bottom = notesTop - g / 2;
    }

    if (menu.nameEntry()) {
        screen.boxX = x0;
        screen.boxY = gl(top, g);
        top += 3 * g + g / 2;
        for (const std::string& line : hint) {
            screen.lines.push_back({x0, gl(top, g), line, kNote});
            top += spacing;
        }
        return screen;
    }

    // The list: as many rows as fit above the notes; a longer list shows a
    // window of it that holds the selected item, with a mark above and below.
    const int total = int(rows.size());
    const int capacity = std::max(1, (bottom - g - top) / spacing + 1);
    int visible = total;
    int first = 0;
    int slot = 0;  // the row slot of the first row shown
    const bool scrolls = total > capacity;
    if (scrolls) {
        visible = std::max(1, capacity - 2);
        slot = 1;
        int selectedFirst = -1, selectedEnd = -1;
        for (int r = 0; r < total; ++r)
            if (rows[size_t(r)].item == menu.selected()) {
                if (selectedFirst < 0) selectedFirst = r;
                selectedEnd = r + 1;
            }
        first = std::clamp(menu.firstRow(), 0, total - visible);
        if (selectedFirst >= 0) {
            if (selectedFirst < first) first = selectedFirst;
            // An item longer than the window shows from its first row.
            if (selectedEnd > first + visible)
                first = std::min(selectedFirst, selectedEnd - visible);
        }
        first = std::clamp(first, 0, total - visible);
        if (first > 0) screen.lines.push_back({x0, gl(top, g), kMoreAbove, kNote});
        if (first + visible < total)
            screen.lines.push_back({x0, gl(top + (visible + 1) * spacing, g), kMoreBelow, kNote});
    }
    screen.firstRow = first;

    const int pad = (spacing - g) / 2;
    const int barLeft = std::max(0, x0 - g / 4);
    const int barRight = std::min(w, x0 + blockColumns * g + g / 4);
    for (int r = first; r < first + visible && r < total; ++r) {
        const Row& row = rows[size_t(r)];
        const int rowTop = top + (slot + r - first) * spacing;
        const bool selected = row.item == menu.selected();
        const bool firstOfItem = r == 0 || rows[size_t(r - 1)].item != row.item;
        if (selected && firstOfItem) {
            std::string marker(1, char(GLYPH_MARKER));
            screen.lines.push_back({x0, gl(rowTop, g), marker, kSelectedItem, row.item});
        }
        int textX = x0 + 2 * g;
        if (row.swatch) {
            const int inset = g / 8;
            screen.swatches.push_back(
                {{textX + inset, gl(rowTop, g) + inset, g - 2 * inset, g - 2 * inset},
                 menu.items()[size_t(row.item)].swatchColour});
        }
        if (menu.items()[size_t(row.item)].swatch) textX += 2 * g;
        screen.lines.push_back(
            {textX, gl(rowTop, g), row.text, selected ? kSelectedItem : kItem, row.item});
        const ScreenRect area{barLeft, gl(rowTop - pad, spacing), barRight - barLeft, spacing};
        screen.itemAreas.push_back({row.item, area});
        if (selected) {
            if (screen.selectionBar.width == 0)
                screen.selectionBar = area;
            else  // a wrapped item: the bar reaches down over its next row
                screen.selectionBar.height =
                    screen.selectionBar.y + screen.selectionBar.height - area.y,
                screen.selectionBar.y = area.y;
        }
    }
    return screen;
}
