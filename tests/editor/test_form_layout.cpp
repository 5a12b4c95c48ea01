// Forms laid out from dialog units: controls that need more room than their
// units give grow in place, boxes grow around them, and the layout stretches
// along an axis only when growing would make controls meet.

#include <gtest/gtest.h>

#include "FormLayout.h"

namespace {

using formlayout::Item;
using formlayout::Rect;

// A need left at 0 asks for nothing beyond the slot, so the size checks below hold for it whatever
// the layout gives.
Item control(int x, int y, int w, int h, int needW = 0, int needH = 0) {
    return Item{Rect{x, y, w, h}, needW, needH, false};
}
Item box(int x, int y, int w, int h) {
    return Item{Rect{x, y, w, h}, 0, 0, true};
}

// The slots before layout decide what is expected of each pair afterwards: what lay inside a box
// must still lie inside it, and what lay apart must still be apart. Items whose slots overlapped
// without a box containing the other are not checked. The inner loop starts at 0 because
// containment has a direction and a box may come after its contents in the list; meeting is
// symmetric, so it is tested once, for j above i.
void expectNoControlsMeet(const std::vector<Item>& items, const formlayout::Result& r) {
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_GE(r.rects[i].width, items[i].needWidth) << "item " << i;
        EXPECT_GE(r.rects[i].height, items[i].needHeight) << "item " << i;
        for (size_t j = 0; j < items.size(); ++j) {
            if (i == j) continue;
            if (items[i].box && items[i].slot.contains(items[j].slot)) {
                EXPECT_TRUE(r.rects[i].contains(r.rects[j])) << "box " << i << " lost item " << j;
            } else if (j > i && !items[i].slot.intersects(items[j].slot)) {
                EXPECT_FALSE(r.rects[i].intersects(r.rects[j])) << "items " << i << " and " << j;
            }
        }
    }
}

// In the second case the field runs from 10 to 50 and its neighbour starts at 120, so no stretch
// is needed; in the third it would run from 10 to 70 over a neighbour at 50. The two rows start 30
// apart but need 34 each, which only a taller form can give. The spin would end at 70 + 64 = 134,
// past its box's edge at 120, but nothing stands beside the box, so the box grows alone.
TEST(FormLayout, StretchesOnlyAsFarAsControlsWouldMeet) {
    const struct {
        const char* what;
        std::vector<Item> items;
        bool wider, taller;
    } cases[] = {
        {"everything fits its units",
         {control(10, 10, 40, 20, 30, 20), control(60, 10, 40, 20, 40, 18)},
         false,
         false},
        {"a field grows into free room on its right",
         {control(10, 10, 26, 26, 40, 27), control(120, 10, 40, 20)},
         false,
         false},
        {"a field that would reach its neighbour widens the form",
         {control(10, 10, 26, 26, 60, 26), control(50, 10, 40, 26)},
         true,
         false},
        {"rows closer than a field is tall make the form taller",
         {control(10, 10, 50, 26, 50, 34), control(10, 40, 50, 26, 50, 34)},
         false,
         true},
        {"a spin wider than its units grows its box, nothing else",
         {box(0, 0, 120, 60), control(10, 20, 60, 26), control(70, 20, 22, 26, 64, 32),
          control(0, 70, 40, 20)},
         false,
         false},
        {"a box that grows into the box below makes the form taller",
         {box(0, 0, 100, 40), control(10, 10, 60, 26, 60, 40), box(0, 44, 100, 40)},
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const formlayout::Result r = formlayout::layout(c.items);
        // A scale of exactly 1 means the axis was left alone. Only whether it stretched is
        // compared, not by how much.
        EXPECT_EQ(r.scaleX > 1, c.wider);
        EXPECT_EQ(r.scaleY > 1, c.taller);
        expectNoControlsMeet(c.items, r);
    }
}

TEST(FormLayout, KeepsUnitsWhereNothingGrowsAndReportsTheExtent) {
    const std::vector<Item> items = {box(5, 5, 200, 100), control(20, 30, 50, 20, 50, 20),
                                     control(80, 30, 30, 20, 70, 20)};
    const formlayout::Result r = formlayout::layout(items);
    EXPECT_EQ(r.scaleX, 1);
    EXPECT_EQ(r.scaleY, 1);
    EXPECT_EQ(r.rects[1].x, 20);
    EXPECT_EQ(r.rects[1].width, 50);
    EXPECT_EQ(r.rects[2].x, 80);  // grows to the right, from where its units put it
    EXPECT_EQ(r.rects[2].width, 70);
    // The extent is measured from the origin, not from the leftmost item: 5 + 200 = 205 across and
    // 5 + 100 = 105 down. The grown control ends at 80 + 70 = 150, inside the box, so it adds
    // nothing.
    EXPECT_EQ(r.width, 205);
    EXPECT_EQ(r.height, 105);
}

TEST(FormLayout, TallerControlsStayCentredOnTheirRow) {
    const formlayout::Result r = formlayout::layout({control(0, 100, 20, 26, 30, 32)});
    // The control needs 32 where its slot gives 26. Half of the extra 6 goes above, so the top
    // moves from 100 to 97 and the bottom from 126 to 129.
    EXPECT_EQ(r.rects[0].y, 97);
    EXPECT_EQ(r.rects[0].height, 32);
}

}  // namespace
