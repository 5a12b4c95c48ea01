// Many nodes at once in the plan view: click, Shift+click, the rubber band,
// Escape and Select All; a press that selects and drags in one gesture; the
// arrow keys, Duplicate, Rotate and the resize handles, each one step of the
// history; zooming to fit, the grid hidden, the pointer's floor point.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Item.h"
#include "LevelFloor.h"
#include "PlanTestSupport.h"
#include "SnakeStartMarker.h"

namespace {

using Nodes = std::vector<PlacedNode*>;

class PlanSelectionTest : public PlanViewTest {
protected:
    void SetUp() override {
        PlanViewTest::SetUp();
        // A floor of 10 x 10: the frame shows 16 x 16 units, so there is
        // empty space around it.
        doc.level->floor->Width = doc.level->floor->Heigth = 10;
        plan->draw();
        told = doc.selectionDidChange.subscribe([this] { ++selectionChanges; });
    }
    void click(float x, float z, unsigned modifiers = kNoModifier) {
        press(x, z, modifiers);
        release(x, z);
    }
    void drag(float x0, float z0, float x1, float z1, unsigned modifiers = kNoModifier) {
        press(x0, z0, modifiers);
        move((x0 + x1) / 2, (z0 + z1) / 2);
        move(x1, z1);
        release(x1, z1);
    }
    Nodes selected() const { return doc.selection().nodes(); }
    Item* addItem(float x, float z) {
        Item* item = doc.insertItem(x, z);
        doc.clearSelection();
        return item;
    }

    int selectionChanges = 0;
    Notifier<>::Subscription told;
};

TEST_F(PlanSelectionTest, ClickShiftClickEscapeAndSelectAll) {
    Wall* a = addWall(-3, -3, 2, 2);
    Wall* b = addWall(3, -3, 2, 2);
    Item* item = addItem(0.5f, 3.5f);
    selectionChanges = 0;
    struct Step {
        float x, z;
        unsigned modifiers;
        Nodes after;
    };
    const Step steps[] = {
        {-3, -3, kNoModifier, {a}},
        {3, -3, kShiftHeld, {a, b}},
        {-3, -3, kShiftHeld, {b}},  // Shift+click takes one out
        {0.5f, 3.5f, kShiftHeld, {b, item}},
        {3, -3, kNoModifier, {b}},  // a click on one of several: it alone
        {7, 7, kNoModifier, {}},    // nothing under the pointer
        {4, 4, kNoModifier, {doc.level->floor}},
        {7, 7, kShiftHeld, {doc.level->floor}},  // Shift+click on nothing keeps it
    };
    int changes = 0;
    for (const Step& s : steps) {
        const Nodes before = selected();
        click(s.x, s.z, s.modifiers);
        EXPECT_EQ(selected(), s.after) << "after a click at " << s.x << ", " << s.z;
        // One word to the views for each change, none without one.
        changes += before != s.after ? 1 : 0;
        EXPECT_EQ(selectionChanges, changes);
    }
    EXPECT_TRUE(plan->onKey(kKeyEscape, kNoModifier));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(plan->onCommand(view_command::kSelectAll));
    EXPECT_EQ(selected(), (Nodes{a, b, item}));  // walls and items, not the floor or the start
}

TEST_F(PlanSelectionTest, RubberBandSelectsWhatLiesInsideIt) {
    Wall* a = addWall(-3, -3, 2, 2);
    Wall* b = addWall(3, -3, 2, 2);
    Item* item = addItem(-3, 3);
    Wall* c = addWall(3, 3, 4, 1);
    // From the empty floor: a and the item lie wholly inside, c only partly.
    press(-4.8f, -4.8f);
    move(-2, -2);
    move(3.5f, 4.2f);
    EXPECT_TRUE(plan->drawingBand());
    EXPECT_EQ(selected(), (Nodes{a, item}));
    plan->draw();
    int bandPixels = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x) {
            const auto p = gl.pixel(x, y);
            bandPixels += std::abs(p.r - 26) <= 3 && std::abs(p.g - 77) <= 3 && p.b > 220;
        }
    EXPECT_GT(bandPixels, 100) << "the band is drawn while it is dragged";
    release(3.5f, 4.2f);
    EXPECT_FALSE(plan->drawingBand());
    EXPECT_EQ(selected(), (Nodes{a, item}));
    // With Shift a band adds; from outside the floor as well.
    drag(6, -6, 0.5f, -0.5f, kShiftHeld);
    EXPECT_EQ(selected(), (Nodes{a, item, b}));
    // A band that holds nothing selects nothing.
    drag(6, 6, 7, 7);
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(c->isSelected);
}

TEST_F(PlanSelectionTest, APressSelectsAndDragsInOneGestureTheWholeSelection) {
    Wall* a = addWall(-3, -3, 2, 2);
    Wall* b = addWall(3, -3, 2, 2);
    Wall* c = addWall(0, 3, 2, 2);
    doc.history().markSaved();
    // A press on a wall not selected selects it and drags it at once.
    drag(0, 3, 1.8f, 2.2f);
    EXPECT_EQ(selected(), (Nodes{c}));
    EXPECT_FLOAT_EQ(c->x, 2);
    EXPECT_FLOAT_EQ(c->z, 2);
    EXPECT_EQ(doc.history().undoName(), "Move");
    doc.undo();
    // Two selected, dragged by one of them: both move, as one step.
    click(-3, -3);
    click(3, -3, kShiftHeld);
    drag(3, -3, 3.4f, -1.1f);
    EXPECT_EQ(selected(), (Nodes{a, b}));
    EXPECT_FLOAT_EQ(a->x, -3);
    EXPECT_FLOAT_EQ(a->z, -1);
    EXPECT_FLOAT_EQ(b->x, 3);
    EXPECT_FLOAT_EQ(b->z, -1);
    EXPECT_FLOAT_EQ(c->x, 0);
    EXPECT_EQ(doc.history().undoName(), "Move");
    doc.undo();
    EXPECT_FLOAT_EQ(a->z, -3);
    EXPECT_FLOAT_EQ(b->z, -3);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(PlanSelectionTest, ArrowKeysMoveTheSelectionByAStepOrATenth) {
    Wall* wall = addWall(1, 1, 2, 2);
    doc.setSelection({wall, doc.snakeStart, doc.level->floor});
    struct Case {
        int key;
        unsigned modifiers;
        int grid;
        float dx, dz;
    };
    const Case cases[] = {
        {kKeyRight, kNoModifier, 1, 1, 0},   {kKeyUp, kNoModifier, 1, 0, -1},
        {kKeyLeft, kShiftHeld, 1, -0.1f, 0}, {kKeyDown, kNoModifier, 2, 0, 2},
        {kKeyDown, kShiftHeld, 5, 0, 0.5f},
    };
    for (const Case& c : cases) {
        plan->setGridSize(c.grid);
        const float x = wall->x, z = wall->z, mx = doc.snakeStart->x, mz = doc.snakeStart->z;
        const size_t steps = doc.history().canUndo();
        EXPECT_TRUE(plan->onKey(c.key, c.modifiers));
        EXPECT_FLOAT_EQ(wall->x, x + c.dx);
        EXPECT_FLOAT_EQ(wall->z, z + c.dz);
        EXPECT_FLOAT_EQ(doc.snakeStart->x, mx + c.dx);
        EXPECT_FLOAT_EQ(doc.snakeStart->z, mz + c.dz);
        EXPECT_EQ(doc.history().undoName(), "Move");
        (void)steps;
    }
    EXPECT_FLOAT_EQ(doc.level->floor->x, 0);  // the floor never moves
    // The run of keys on one selection is one step.
    doc.undo();
    EXPECT_FLOAT_EQ(wall->x, 1);
    EXPECT_FLOAT_EQ(wall->z, 1);
    EXPECT_EQ(doc.history().undoName(), "Create Wall");

    // Another selection starts a step of its own, and so does a run after
    // a step of another kind.
    plan->setGridSize(1);
    doc.setSelection({wall});
    plan->onKey(kKeyRight, kNoModifier);
    plan->onKey(kKeyRight, kNoModifier);
    doc.setSelection({doc.snakeStart});
    plan->onKey(kKeyDown, kNoModifier);
    doc.setSelection({wall});
    ASSERT_TRUE(doc.rotateSelection(wall->x, wall->z));
    plan->onKey(kKeyDown, kNoModifier);
    plan->onKey(kKeyDown, kNoModifier);
    doc.undo();
    EXPECT_FLOAT_EQ(wall->z, 1);
    EXPECT_FLOAT_EQ(wall->x, 3);
    doc.undo();  // the turn
    doc.undo();
    EXPECT_FLOAT_EQ(doc.snakeStart->z, 0);
    EXPECT_FLOAT_EQ(wall->x, 3);
    doc.undo();
    EXPECT_FLOAT_EQ(wall->x, 1);
    EXPECT_EQ(doc.history().undoName(), "Create Wall");
}

TEST_F(PlanSelectionTest, DuplicateCopiesOneGridStepAlong) {
    Wall* wall = addWall(-3, -3, 2, 2);
    ASSERT_TRUE(doc.assignTexture(wall, "../data/Textures/stone.jpg"));
    Item* item = addItem(-2.5f, 2.5f);
    doc.changeItemTypes({item}, ITEM_NO_GROWTH);
    doc.setSelection({wall, item, doc.snakeStart});
    plan->setGridSize(2);
    const size_t before = fieldSize();
    const int slot = wall->getTextureID();
    EXPECT_TRUE(plan->onCommand(view_command::kDuplicate));
    ASSERT_EQ(fieldSize(), before + 2);  // the start marker is not copied
    auto* wallCopy = dynamic_cast<Wall*>(doc.level->levelGroup->children[before].get());
    auto* itemCopy = dynamic_cast<Item*>(doc.level->levelGroup->children[before + 1].get());
    ASSERT_NE(wallCopy, nullptr);
    ASSERT_NE(itemCopy, nullptr);
    EXPECT_EQ(selected(), (Nodes{wallCopy, itemCopy}));
    EXPECT_FLOAT_EQ(wallCopy->x, -1);
    EXPECT_FLOAT_EQ(wallCopy->z, -3);
    EXPECT_FLOAT_EQ(itemCopy->x, -0.5f);
    EXPECT_EQ(itemCopy->itemType, ITEM_NO_GROWTH);
    EXPECT_EQ(wallCopy->getTextureID(), slot);
    EXPECT_EQ(doc.textures.textureTable[size_t(slot)].refCount, 2);
    EXPECT_EQ(doc.history().undoName(), "Duplicate");
    doc.undo();
    EXPECT_EQ(fieldSize(), before);
    EXPECT_EQ(doc.textures.textureTable[size_t(slot)].refCount, 1);
    EXPECT_TRUE(selected().empty());  // the copies left the selection with the level
}

// A quarter turn to the left about the selection's middle, brought while
// snapping to the nearest grid point or cell centre: walls whose edges lay on
// the grid stay on it.
TEST_F(PlanSelectionTest, RotateTurnsAboutTheSelectionsMiddle) {
    // A wall (width and depth given) or an item (no size).
    struct Placed {
        float x, z, angle, width = 0, depth = 0;
    };
    struct Case {
        const char* what;
        bool snap;
        std::vector<Placed> before, after;
    };
    const Case cases[] = {
        {"a 2 x 1 wall on the grid", true, {{1, 0.5f, 0, 2, 1}}, {{0.5f, 1, 90}}},
        {"a wall and an item", true, {{0, 0, 0, 4, 2}, {4, 0, 0}}, {{1, 1, 90}, {1, -3, 0}}},
        {"the same without snapping",
         false,
         {{0, 0, 0, 4, 2}, {4, 0, 0}},
         {{1.25f, 1.25f, 90}, {1.25f, -2.75f, 0}}},
        {"a turned wall", true, {{2, 2, 270, 2, 1}}, {{2, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(doc.OnNewDocument());
        plan->setSnapToGrid(c.snap);
        Nodes nodes;
        for (const Placed& p : c.before) {
            if (p.width == 0) {
                nodes.push_back(addItem(p.x, p.z));
                continue;
            }
            Wall* w = addWall(p.x, p.z, p.width, p.depth);
            w->orientationAngle = p.angle;
            nodes.push_back(w);
        }
        doc.setSelection(nodes);
        const std::string before = doc.levelText();
        EXPECT_TRUE(plan->onCommand(view_command::kRotate));
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_NEAR(nodes[i]->x, c.after[i].x, 1e-5) << i;
            EXPECT_NEAR(nodes[i]->z, c.after[i].z, 1e-5) << i;
            if (auto* w = dynamic_cast<Wall*>(nodes[i])) {
                EXPECT_NEAR(w->orientationAngle, c.after[i].angle, 1e-5);
            }
        }
        EXPECT_EQ(doc.history().undoName(), "Rotate");
        // Four turns come back to where they began.
        for (int i = 0; i < 3; ++i) plan->onCommand(view_command::kRotate);
        EXPECT_EQ(doc.levelText(), before);
        for (int i = 0; i < 4; ++i) doc.undo();
        EXPECT_EQ(doc.levelText(), before);
    }
}

TEST_F(PlanSelectionTest, TheStartMarkerTurnsItsHeading) {
    doc.snakeStart->heading = 270;
    doc.select(doc.snakeStart);
    EXPECT_TRUE(plan->onCommand(view_command::kRotate));
    EXPECT_FLOAT_EQ(doc.snakeStart->heading, 0);
    EXPECT_FLOAT_EQ(doc.snakeStart->x, 0);
    doc.select(doc.level->floor);
    EXPECT_FALSE(plan->commandState(view_command::kRotate)->enabled);
    EXPECT_FALSE(plan->commandState(view_command::kDuplicate)->enabled);
}

// The one selected wall shows eight handles; dragging one moves that edge or
// corner (by whole grid steps while snapping), the opposite one stays.
TEST_F(PlanSelectionTest, HandlesResizeTheSelectedWall) {
    struct Case {
        float angle;
        int handle;      // index into handleSides()
        float toX, toZ;  // where the pointer takes it
        float x, z, width, depth;
    };
    const Case cases[] = {
        {0, 3, 3.4f, 0.3f, 0.5f, 0, 5, 2},         // the right edge
        {0, 0, -3.2f, -2.3f, -0.5f, -0.5f, 5, 3},  // the corner at the top left
        {0, 5, 0.7f, 0.2f, 0, -0.5f, 4, 1},        // the bottom edge up to a step
        {90, 3, 0.2f, -3.4f, 0, -0.5f, 5, 2},      // a turned wall's own right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        ASSERT_TRUE(doc.OnNewDocument());
        Wall* wall = addWall(0, 0, 4, 2);
        wall->orientationAngle = c.angle;
        doc.select(wall);
        plan->draw();
        const auto handles = plan->wallHandles();
        ASSERT_EQ(handles.size(), 8u);
        // Drawn: a red square with a white middle.
        const auto [hx, hy] = handles[size_t(c.handle)];
        const auto middle = gl.pixel(hx, 319 - hy), rim = gl.pixel(hx + 3, 319 - hy);
        EXPECT_EQ(middle.r + middle.g + middle.b, 3 * 255);
        EXPECT_EQ(rim.r, 255);
        EXPECT_EQ(rim.g, 0);
        plan->onLeftDown(hx, hy, kNoModifier);
        ASSERT_TRUE(plan->resizing());
        move(c.toX, c.toZ);
        release(c.toX, c.toZ);
        EXPECT_FALSE(plan->resizing());
        EXPECT_NEAR(wall->x, c.x, 1e-5);
        EXPECT_NEAR(wall->z, c.z, 1e-5);
        EXPECT_FLOAT_EQ(wall->width, c.width);
        EXPECT_FLOAT_EQ(wall->depth, c.depth);
        EXPECT_EQ(doc.history().undoName(), "Resize");
        doc.undo();
        EXPECT_FLOAT_EQ(wall->width, 4);
        EXPECT_FLOAT_EQ(wall->x, 0);
    }
    // Two walls selected: no handles.
    doc.setSelection({addWall(-3, -3, 1, 1), addWall(3, 3, 1, 1)});
    plan->draw();
    EXPECT_TRUE(plan->wallHandles().empty());
}

// Each item type in its own colour (the preview's, darkened for the white
// plan) with its sign; a selected wall's outline shows over a wall it shares
// an edge with.
TEST_F(PlanSelectionTest, ItemTypesShowApartAndTheSelectionOnTop) {
    struct Case {
        int type;
        float x;
        unsigned char r, g, b;
    };
    const Case cases[] = {
        {ITEM_LIFE_EXTRA, -4, 153, 0, 0},       {ITEM_NO_GROWTH, -2, 89, 89, 89},
        {ITEM_DECREASE_LENGTH, 0, 128, 0, 115}, {ITEM_INCREASE_SPEED, 2, 191, 153, 0},
        {ITEM_DECREASE_SPEED, 4, 0, 38, 179},
    };
    for (const Case& c : cases) doc.changeItemTypes({addItem(c.x, 3.5f)}, c.type);
    Wall* a = addWall(-1, -3, 4, 2);  // x -3..1
    Wall* b = addWall(2, -3, 2, 2);   // x 1..3: the edge x = 1 is shared
    doc.select(b);
    plan->draw();
    auto count = [&](int x0, int y0, int x1, int y1, const Case& c) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const auto p = gl.pixel(x, 319 - y);
                n += std::abs(p.r - c.r) <= 2 && std::abs(p.g - c.g) <= 2 &&
                     std::abs(p.b - c.b) <= 2;
            }
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Pixel centre = at(c.x, 3.5f);
        // Its outline and sign in its colour; no other type's colour there.
        EXPECT_GT(count(centre.x - 12, centre.y - 12, centre.x + 12, centre.y + 12, c), 20);
        for (const Case& other : cases)
            if (other.type != c.type) {
                EXPECT_EQ(count(centre.x - 12, centre.y - 12, centre.x + 12, centre.y + 12, other),
                          0);
            }
        // The sign: a plus has its upright bar, a minus none.
        const bool plus = c.type != ITEM_DECREASE_LENGTH && c.type != ITEM_DECREASE_SPEED;
        EXPECT_EQ(count(centre.x - 1, centre.y - 5, centre.x + 1, centre.y - 3, c) > 0, plus);
    }
    // The shared edge is red along its length, over wall a's brown.
    const Pixel edge = at(1, -3);
    int red = 0;
    for (int dy = -15; dy <= 15; ++dy) {
        bool rowRed = false;
        for (int dx = -1; dx <= 1; ++dx) {
            const auto p = gl.pixel(edge.x + dx, 319 - (edge.y + dy));
            rowRed = rowRed || (p.r == 255 && p.g == 0 && p.b == 0);
        }
        red += rowRed;
    }
    EXPECT_GE(red, 25);
    (void)a;
}

TEST_F(PlanSelectionTest, ZoomToFitGridShownAndThePointersFloorPoint) {
    plan->onMouseMove(200, 139);
    EXPECT_EQ(host.pointerText, "x 2.00  z -1.00");
    plan->onLeave();
    EXPECT_EQ(host.pointerText, "");

    Wall* wall = addWall(4, -4, 2, 2);
    EXPECT_TRUE(plan->onKey(kKeyHome, kNoModifier));  // the level: floor 10 x 10 and all on it
    EXPECT_NEAR(plan->zoom(), 2 / 11.0, 1e-5);
    EXPECT_NEAR(plan->panX(), 0, 1e-5);
    EXPECT_NEAR(plan->panY(), 0, 1e-5);
    doc.select(wall);
    EXPECT_TRUE(plan->onCommand(view_command::kZoomToSelection));
    EXPECT_NEAR(plan->zoom(), 2 / 4.4, 1e-5);  // at least 4 units across
    EXPECT_FLOAT_EQ(plan->panX(), 4);
    EXPECT_FLOAT_EQ(plan->panY(), 4);  // plan y is -z

    plan->setZoom(0.125f);
    plan->setPan(0.025f, 0.025f);
    plan->draw();
    // A grid line away from everything: grey while shown, white when hidden.
    auto gridPixel = [&] { return gl.pixel(159 + 20 * 7, 159 + 20 * 3 + 10); };
    EXPECT_LT(gridPixel().r, 200);
    EXPECT_TRUE(plan->commandState(view_command::kShowGrid)->checked);
    plan->onCommand(view_command::kShowGrid);
    EXPECT_FALSE(plan->commandState(view_command::kShowGrid)->checked);
    plan->draw();
    EXPECT_EQ(gridPixel().r, 255);
}

}  // namespace
