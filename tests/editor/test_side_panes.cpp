// The side of the window: the outliner's filter keeps the rows whose names
// hold the text and the rows they lie in; the history lists the level as
// opened and every step, and choosing one brings the level back to the
// bytes it had then.

#include <gtest/gtest.h>

#include "HistorySteps.h"
#include "LevelGroupNode.h"
#include "OutlineFilter.h"
#include "ViewTestSupport.h"
#include "Wall.h"

namespace {

TEST(OutlineFilter, KeepsMatchingRowsAndTheRowsTheyLieIn) {
    // Both pointers are null and the kind is always Other, so the filter has only depth and name
    // to decide by.
    auto row = [](int depth, const char* name) {
        return OutlineRow{nullptr, nullptr, depth, OutlineRow::Other, name};
    };
    // Listed in display order, with the depth giving the nesting: a row lies in the nearest row
    // above it that has a smaller depth.
    const std::vector<OutlineRow> rows = {
        row(0, "Decoration 1 (CSGGroup)"),
        row(1, "CSGTranslation (0, 4, -10)"),
        row(1, "Wall 1 (centre 0, 0)"),
        row(0, "Decoration 2 (CSGGroup)"),
        row(1, "CSGGroup"),
        row(2, "Wall 3 (centre 1.5, 0)"),
        row(0, "LevelGroupNode"),
        row(1, "LevelFloor (30 x 24)"),
        row(1, "Item 1 (type 20 at -10, 6)"),
    };
    const struct {
        const char* text;
        // One flag per row above, in the same order. Letter case and blanks around the text do not
        // count: " floor " matches "LevelFloor (30 x 24)" and also keeps row 6, the group it lies
        // in.
        std::vector<bool> shown;
    } cases[] = {
        {"", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"   ", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"wall", {1, 0, 1, 1, 1, 1, 0, 0, 0}},  // a wall two deep keeps both groups
        {"ITEM", {0, 0, 0, 0, 0, 0, 1, 0, 1}},
        {" floor ", {0, 0, 0, 0, 0, 0, 1, 1, 0}},
        {"decoration 2", {0, 0, 0, 1, 0, 0, 0, 0, 0}},  // what lies in it is not kept
        {"no such row", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outlinefilter::shownRows(rows, c.text), c.shown);
    }
}

class HistoryTest : public BundledLevelTest {};

TEST_F(HistoryTest, ChoosingAStepBringsBackTheLevelAsItWasThen) {
    open("desert.xml");
    // Holds the level's text after each step, so texts[i] belongs to history row i and row 0 is
    // the level as opened.
    std::vector<std::string> texts = {doc.levelText()};
    Wall* wall = nullptr;
    for (const auto& child : doc.level->levelGroup->children)
        if (!wall) wall = dynamic_cast<Wall*>(child.get());
    ASSERT_NE(wall, nullptr);
    doc.select(wall);
    ASSERT_TRUE(doc.moveSelection(2, 0));
    texts.push_back(doc.levelText());
    ASSERT_NE(doc.insertItem(3, 3), nullptr);
    texts.push_back(doc.levelText());
    ASSERT_TRUE(doc.deleteSelection());
    texts.push_back(doc.levelText());

    auto names = [&] {
        std::vector<std::string> out;
        // Writes each row as its name, then " (undone)" if its step is not in effect, then " *" on
        // the current one.
        for (const historysteps::Row& r : historysteps::rows(doc))
            out.push_back(r.name + (r.done ? "" : " (undone)") + (r.current ? " *" : ""));
        return out;
    };
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Level as opened", "Move", "Insert Item", "Delete *"}));
    // Run in order on one document, each from where the last one ended. Choosing the current row,
    // or row 4 when the rows are 0 to 3, returns false and changes nothing.
    const struct {
        size_t row;
        bool moves;
        std::vector<std::string> names;
    } steps[] = {
        {1, true, {"Level as opened", "Move *", "Insert Item (undone)", "Delete (undone)"}},
        {1, false, {"Level as opened", "Move *", "Insert Item (undone)", "Delete (undone)"}},
        {3, true, {"Level as opened", "Move", "Insert Item", "Delete *"}},
        {0,
         true,
         {"Level as opened *", "Move (undone)", "Insert Item (undone)", "Delete (undone)"}},
        {4,
         false,
         {"Level as opened *", "Move (undone)", "Insert Item (undone)", "Delete (undone)"}},
        {2, true, {"Level as opened", "Move", "Insert Item *", "Delete (undone)"}},
    };
    // The row last reached. It stays put when goTo refuses, so the text is still compared with the
    // right entry.
    size_t at = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(historysteps::goTo(doc, s.row), s.moves);
        if (s.moves) at = s.row;
        EXPECT_EQ(doc.levelText(), texts[at]);
        EXPECT_EQ(names(), s.names);
    }
    // A new change drops the steps undone.
    doc.select(wall);
    // The loop ended on row 2, so only Delete is undone at this point, and the new Move takes its
    // place in the list.
    ASSERT_TRUE(doc.moveSelection(0, 1));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Level as opened", "Move", "Insert Item", "Move *"}));
}

}  // namespace
