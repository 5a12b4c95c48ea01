// The plan view and what both OpenGL panes share: the wheel zoom, picking
// with its status text, Delete, and the plan view's gestures (walls, items,
// drags, panning), each change one step of the document's history; the
// grid's grey levels read back from the frame.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "C3DGLView.h"
#include "CEditGLView.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "PlanTestSupport.h"
#include "PlaytestOverlay.h"
#include "SnakeStartMarker.h"
#include "Wall.h"

namespace {

TEST_F(PlanViewTest, WheelZoomStopsOnceItPassesItsBounds) {
    struct Case {
        bool preview;
        int delta;
        std::vector<float> zooms;  // after each wheel step
    };
    const Case cases[] = {
        {true, 120, {1.2f, 1.44f, 1.728f, 1.728f, 1.728f, 1.728f, 1.728f, 1.728f, 1.728f, 1.728f}},
        {false, -120, {0.0416667f, 0.0347222f, 0.0289352f, 0.0289352f}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGLView> view;
        if (c.preview)
            view = std::make_unique<C3DGLView>(doc);
        else
            view = std::make_unique<CEditGLView>(doc);
        for (size_t i = 0; i < c.zooms.size(); ++i) {
            view->onMouseWheel(c.delta);
            EXPECT_NEAR(view->zoom(), c.zooms[i], 1e-5) << "step " << i + 1;
        }
    }
}

TEST_F(PlanViewTest, ClickSelectsWithItsPathAndAgainReportsTheSelectedNode) {
    Wall* wall = addWall(3, 3, 2, 2);  // the level group's third child
    host.statusTexts.clear();
    EXPECT_FALSE(plan->SelectAt(at(3, 3).x, at(3, 3).y, PLAN_VIEW_TIME));
    EXPECT_EQ(doc.selectedNode(), wall);
    EXPECT_TRUE(wall->isSelected);
    EXPECT_EQ(host.statusTexts, std::vector<std::string>{"Path of picked object = 0 -> 2 -> "});
    EXPECT_TRUE(plan->SelectAt(at(3, 3).x, at(3, 3).y, PLAN_VIEW_TIME));
    EXPECT_EQ(host.statusTexts.size(), 1u);

    // Nothing under the pointer once the field is panned away.
    plan->setPan(40, 0);
    plan->draw();
    EXPECT_FALSE(plan->SelectAt(160, 160, PLAN_VIEW_TIME));
    EXPECT_EQ(doc.selectedNode(), nullptr);
    EXPECT_FALSE(wall->isSelected);
    EXPECT_EQ(host.statusTexts.size(), 1u);
}

TEST_F(PlanViewTest, WallCornersSnapToGridLines) {
    struct Case {
        float x, z;  // where the press lands
        float startX, startZ;
    };
    // The nearest line: a press near a line starts on it.
    for (const Case& c : {Case{0.3f, -0.3f, 0, 0}, Case{-1.2f, 2.0f, -1, 2}, Case{2.2f, 2.2f, 2, 2},
                          Case{2.8f, -2.6f, 3, -3}}) {
        plan->setMode(EditMode::CreateWall);
        press(c.x, c.z);
        ASSERT_TRUE(plan->creatingWall());
        auto* wall = dynamic_cast<Wall*>(doc.level->levelGroup->children.back().get());
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->x, c.startX);
        EXPECT_EQ(wall->z, c.startZ);
        EXPECT_EQ(doc.selectedNode(), wall);
        char status[96];
        std::snprintf(status, sizeof status, "Creazione WALL: start creation point = (%f, %f)",
                      c.startX, c.startZ);
        EXPECT_EQ(host.status(), status);
        move(c.x + 2.5f, c.z + 3.5f);
        release(c.x + 2.5f, c.z + 3.5f);
    }
}

TEST_F(PlanViewTest, DraggedOutWallSpansCornersOrAtLeastOneStep) {
    struct Case {
        bool snap;
        double grid;
        float fromX, fromZ, toX, toZ;
        float x, z, width, depth;
    };
    const Case cases[] = {
        // Snapped corners: (0, 0) to (3, 2).
        {true, 1, 0.3f, -0.3f, 3.4f, 2.2f, 1.5f, 1, 3, 2},
        // Shorter than a step without snapping: one step towards +x and +z.
        {false, 1, 0.3f, -0.3f, 0.8f, -0.6f, 0.8f, 0.2f, 1, 1},
        {false, 2, 1, 1, 4, 1.5f, 2.5f, 2, 3, 2},
        // Fine grids make walls thinner than a unit: (0, 0) to (3, 0.5) and
        // (1, 1) to (1.25, 3).
        {true, 0.5, 0.1f, 0.1f, 2.9f, 0.4f, 1.5f, 0.25f, 3, 0.5f},
        {true, 0.25, 1.05f, 0.95f, 1.2f, 3.1f, 1.125f, 2, 0.25f, 2},
    };
    for (const Case& c : cases) {
        plan->setSnapToGrid(c.snap);
        plan->setGridSize(c.grid);
        plan->setMode(EditMode::CreateWall);
        press(c.fromX, c.fromZ);
        move(c.toX, c.toZ);
        release(c.toX, c.toZ);
        auto* wall = dynamic_cast<Wall*>(doc.level->levelGroup->children.back().get());
        ASSERT_NE(wall, nullptr);
        EXPECT_FLOAT_EQ(wall->x, c.x);
        EXPECT_FLOAT_EQ(wall->z, c.z);
        EXPECT_FLOAT_EQ(wall->width, c.width);
        EXPECT_FLOAT_EQ(wall->depth, c.depth);
        EXPECT_FALSE(plan->creatingWall());
        EXPECT_FALSE(host.captured[EditorPane::Edit]);
    }
    // Each wall one step, with its reference to slot 0 (the floor has one).
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.textures.textureTable[0].refCount, 6);
    doc.undo();
    EXPECT_EQ(fieldSize(), 6u);
    EXPECT_EQ(doc.textures.textureTable[0].refCount, 5);
}

TEST_F(PlanViewTest, WallClickWithoutMoveLeavesNothing) {
    addWall(3, 3, 2, 2);
    doc.select(doc.snakeStart);
    doc.history().markSaved();
    plan->setMode(EditMode::CreateWall);
    press(-3, -3);
    EXPECT_EQ(fieldSize(), 4u);
    release(-3, -3);
    EXPECT_EQ(fieldSize(), 3u);
    EXPECT_EQ(doc.selectedNode(), nullptr);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.textures.textureTable[0].refCount, 2);
    EXPECT_EQ(doc.history().undoName(), "Create Wall");  // the earlier wall's step
}

TEST_F(PlanViewTest, ItemsLandOnCellCentresAndTheModeReturnsToSelect) {
    plan->setGridSize(2);
    struct Case {
        float x, z, itemX, itemZ;
    };
    for (const Case& c : {Case{3.1f, -0.5f, 3, -1}, Case{-0.5f, 3.1f, -1, 3}}) {
        plan->setMode(EditMode::InsertItem);
        EXPECT_EQ(plan->cursor(), PaneCursor::ItemInsert);
        press(c.x, c.z);
        auto* item = dynamic_cast<Item*>(doc.level->levelGroup->children.back().get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->x, c.itemX);
        EXPECT_EQ(item->z, c.itemZ);
        EXPECT_EQ(item->itemType, ITEM_LIFE_EXTRA);
        EXPECT_EQ(doc.selectedNode(), item);
        char status[96];
        std::snprintf(status, sizeof status, "Item inserted on position = (%f, %f)", c.itemX,
                      c.itemZ);
        EXPECT_EQ(host.status(), status);
        EXPECT_EQ(plan->mode(), EditMode::Select);
        EXPECT_EQ(plan->cursor(), PaneCursor::Arrow);
        release(c.x, c.z);
    }
    EXPECT_EQ(fieldSize(), 4u);
    EXPECT_EQ(doc.history().undoName(), "Insert Item");

    // The plan outlines each item in its colour: the first in its type's
    // plan colour, the second, still selected, in red.
    plan->draw();
    auto shownAround = [&](float x, float z, int r, int g, int b) {
        const Pixel centre = at(x, z);
        for (int dy = -14; dy <= 14; ++dy)
            for (int dx = -14; dx <= 14; ++dx) {
                const auto p = gl.pixel(centre.x + dx, 319 - (centre.y + dy));
                if (std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(shownAround(3, -1, 153, 0, 0));  // an extra life's plan colour
    EXPECT_FALSE(shownAround(3, -1, 255, 0, 0));
    EXPECT_TRUE(shownAround(-1, 3, 255, 0, 0));
}

TEST_F(PlanViewTest, DragMovesByTheNearestWholeStepsAsOneUndoStep) {
    Wall* wall = addWall(3.25f, 2.5f, 2, 2);
    doc.history().markSaved();
    struct Case {
        bool snap;
        float dx, dz;  // how far the pointer goes from where it pressed
        float x, z;    // where the wall ends
    };
    const Case cases[] = {
        {true, 0.4f, -0.4f, 3.25f, 2.5f},
        {true, 1.4f, -1.4f, 4.25f, 1.5f},
        {true, 1.9f, 0.6f, 5.25f, 3.5f},  // the nearest steps: 2 and 1
        {false, 0.4f, 0.35f, 3.65f, 2.85f},
    };
    for (const Case& c : cases) {
        plan->setSnapToGrid(c.snap);
        const float fromX = wall->x, fromZ = wall->z;
        press(3, 3);  // selects
        release(3, 3);
        press(3, 3);  // drags
        ASSERT_TRUE(plan->dragging());
        EXPECT_EQ(host.status(), "Dragging...");
        EXPECT_TRUE(host.captured[EditorPane::Edit]);
        move(3 + c.dx / 2, 3 + c.dz / 2);
        move(3 + c.dx, 3 + c.dz);
        release(3 + c.dx, 3 + c.dz);
        EXPECT_FALSE(plan->dragging());
        EXPECT_EQ(host.status(), "Ready");
        EXPECT_FALSE(host.captured[EditorPane::Edit]);
        EXPECT_NEAR(wall->x, c.x, 1e-5);
        EXPECT_NEAR(wall->z, c.z, 1e-5);
        const bool moved = wall->x != fromX || wall->z != fromZ;
        EXPECT_EQ(doc.IsModified(), moved);
        if (!moved) continue;
        EXPECT_EQ(doc.history().undoName(), "Move");
        doc.undo();
        EXPECT_EQ(wall->x, fromX);
        EXPECT_EQ(wall->z, fromZ);
        EXPECT_EQ(doc.history().undoName(), "Create Wall");
        doc.redo();
        EXPECT_NEAR(wall->x, c.x, 1e-5);
        doc.undo();
    }
}

TEST_F(PlanViewTest, FloorAndStartMarkerAreNotDeleted) {
    Wall* wall = addWall(3, 3, 2, 2);
    PlacedNode* keep[] = {doc.level->floor, doc.snakeStart};
    for (PlacedNode* node : keep) {
        doc.select(node);
        EXPECT_TRUE(plan->onCommand(view_command::kDelete));
        EXPECT_EQ(fieldSize(), 3u);
        EXPECT_EQ(doc.selectedNode(), node);
    }
    doc.select(wall);
    plan->onCommand(view_command::kDelete);
    EXPECT_EQ(fieldSize(), 2u);
    EXPECT_EQ(doc.selectedNode(), nullptr);
    EXPECT_EQ(doc.history().undoName(), "Delete");
}

TEST_F(PlanViewTest, DeleteAndNewEndTheGestureInProgress) {
    Wall* wall = addWall(3, 3, 2, 2);
    press(3, 3);
    release(3, 3);
    press(3, 3);
    move(5.2f, 3);
    // Delete: the drag is a step of its own, then the wall goes.
    plan->onCommand(view_command::kDelete);
    EXPECT_FALSE(plan->dragging());
    EXPECT_EQ(fieldSize(), 2u);
    move(7, 3);
    release(7, 3);
    doc.undo();  // the delete
    ASSERT_EQ(fieldSize(), 3u);
    EXPECT_EQ(wall->x, 5);
    doc.undo();  // the move
    EXPECT_EQ(wall->x, 3);

    // New while a wall is being dragged out: the wall goes with the level.
    plan->setMode(EditMode::CreateWall);
    press(-3, -3);
    move(-1, -1);
    ASSERT_TRUE(plan->creatingWall());
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(plan->creatingWall());
    EXPECT_FALSE(host.captured[EditorPane::Edit]);
    move(2, 2);
    release(2, 2);
    EXPECT_EQ(fieldSize(), 2u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(PlanViewTest, NodeRemovedDuringDragIsLeftAlone) {
    Wall* wall = addWall(3, 3, 2, 2);
    press(3, 3);
    release(3, 3);
    press(3, 3);
    move(5.2f, 3);
    ASSERT_TRUE(plan->dragging());
    // The wall leaves the tree and is destroyed behind the document's back.
    doc.nodeLeaving(wall);
    doc.level->levelGroup->children.pop_back();
    EXPECT_FALSE(plan->dragging());
    move(7, 3);
    release(7, 3);
    EXPECT_EQ(doc.history().undoName(), "Create Wall");
}

TEST_F(PlanViewTest, PanningFollowsTheMouseWithTheMoveCursor) {
    const CEditGLView::WorldPoint grabbed = plan->UnprojectPoint(100, 100);
    plan->onMiddleDown(100, 100);
    EXPECT_EQ(host.status(), "Panning enabled");
    EXPECT_EQ(plan->cursor(), PaneCursor::Move);
    plan->onMouseMove(140, 80);  // 2 units right, 1 unit up on the plan
    EXPECT_FLOAT_EQ(plan->panX(), -2);
    EXPECT_FLOAT_EQ(plan->panY(), -1);
    EXPECT_EQ(host.status(), "Panning enabled: COP = (-2.000000, -1.000000)");
    plan->onMiddleUp(140, 80);
    EXPECT_EQ(host.status(), "Ready");
    EXPECT_FALSE(host.captured[EditorPane::Edit]);
    EXPECT_EQ(plan->cursor(), PaneCursor::Arrow);
    // The world point grabbed is under the pointer again.
    plan->draw();
    const CEditGLView::WorldPoint p = plan->UnprojectPoint(140, 80);
    EXPECT_NEAR(p.X, grabbed.X, 1e-4);
    EXPECT_NEAR(p.Z, grabbed.Z, 1e-4);
}

TEST_F(PlanViewTest, GridAxesAreDarkestThenMultiplesOfFive) {
    // Half a pixel of pan puts every grid line on a pixel centre: plan x = k
    // on column 159 + 20k, plan y = k on row 159 + 20k from the bottom.
    plan->setPan(0.025f, 0.025f);
    plan->draw();
    struct Case {
        float planX, planY;
        float grey;
    };
    const Case cases[] = {
        {0, 3.5f, 0.3f}, {5, 3.5f, 0.55f}, {-5, 3.5f, 0.55f}, {1, 3.5f, 0.7f},
        {3.5f, 0, 0.3f}, {3.5f, 5, 0.55f}, {3.5f, -2, 0.7f},  {0.5f, 3.5f, 1.0f},
    };
    for (const Case& c : cases) {
        const auto p = gl.pixel(159 + int(20 * c.planX), 159 + int(20 * c.planY));
        for (unsigned char channel : {p.r, p.g, p.b})
            EXPECT_NEAR(channel, c.grey * 255, 1.0) << c.planX << ", " << c.planY;
    }
}

TEST_F(PlanViewTest, GridAndSnapCommandsShowTheirState) {
    struct Case {
        int command;
        double grid;
    };
    using namespace view_command;
    const Case cases[] = {{kGridSizeQuarter, 0.25}, {kGridSizeHalf, 0.5}, {kGridSize1, 1},
                          {kGridSize2, 2},          {kGridSize5, 5},      {kGridSize10, 10}};
    for (const Case& c : cases) {
        EXPECT_TRUE(plan->onCommand(c.command));
        EXPECT_EQ(plan->gridSize(), c.grid);
        for (const Case& other : cases)
            EXPECT_EQ(plan->commandState(other.command)->checked, other.command == c.command);
    }
    EXPECT_TRUE(plan->commandState(view_command::kSnapToGrid)->checked);
    plan->onCommand(view_command::kSnapToGrid);
    EXPECT_FALSE(plan->snapToGrid());
    EXPECT_FALSE(plan->commandState(view_command::kSnapToGrid)->checked);
    // The frame's mode commands: enabled while another mode is on.
    plan->onCommand(view_command::kCreateWallMode);
    EXPECT_EQ(plan->cursor(), PaneCursor::Cross);
    EXPECT_FALSE(plan->commandState(view_command::kCreateWallMode)->enabled);
    EXPECT_TRUE(plan->commandState(view_command::kCreateWallMode)->checked);
    EXPECT_TRUE(plan->commandState(view_command::kSelectMode)->enabled);
    EXPECT_FALSE(plan->commandState(view_command::kToggleAnimation).has_value());
}

TEST_F(PlanViewTest, FailedMakeCurrentIsReportedAndDrawingGoesOn) {
    host.contextWorks = false;
    const int swaps = host.swaps;
    plan->draw();
    EXPECT_EQ(host.messages, std::vector<std::string>{"GlMakeCurrent Error"});
    EXPECT_EQ(host.swaps, swaps + 1);
}

}  // namespace

// A playtest's overlay over the plan: the heat map where snakes died, red at
// its peak, and food places in green; gone again when the overlay is taken
// away.
TEST_F(PlanViewTest, PlaytestOverlayShowsDeathsAndFood) {
    PlaytestReport report;
    report.floorWidth = 20;
    report.floorHeight = 20;
    for (int i = 0; i < 5; ++i) report.crashes.push_back({2.5f, -2.5f, 0, 1.0f, "wall", {2, 1}});
    report.foodPlaces.push_back({-3.5f, 2.5f});
    const PlaytestOverlay overlay(report);
    // A pixel of world point (x, z), rows counted from the bottom.
    auto pixel = [&](float x, float z) {
        return gl.pixel(int(std::lround(160 + 20 * x)), 319 - int(std::lround(159 + 20 * z)));
    };
    const auto plainPeak = pixel(2.5f, -2.5f);
    const auto plainFood = pixel(-3.5f, 2.5f);
    const auto plainCool = pixel(6.5f, 6.5f);
    plan->playtestOverlay = &overlay;
    plan->draw();
    const auto peak = pixel(2.5f, -2.5f), food = pixel(-3.5f, 2.5f), cool = pixel(6.5f, 6.5f);
    EXPECT_GT(peak.r, 200);
    EXPECT_LT(peak.g, 140);
    EXPECT_LT(peak.b, 140);
    EXPECT_GT(food.g, food.r + 60);
    EXPECT_EQ(cool.g, plainCool.g) << "no heat far from the crashes";
    EXPECT_EQ(cool.b, plainCool.b);
    plan->playtestOverlay = nullptr;
    plan->draw();
    EXPECT_EQ(pixel(2.5f, -2.5f).g, plainPeak.g);
    EXPECT_EQ(pixel(-3.5f, 2.5f).r, plainFood.r);
}
