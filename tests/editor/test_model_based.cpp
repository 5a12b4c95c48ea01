// Thousands of seeded random edits on random levels, made the way a designer
// makes them: clicks, Shift+clicks and rubber bands in the plan, drags, the
// arrow keys, Duplicate, Rotate, the resize handles, Delete, copy and paste,
// walls and items added, decorations and lights inserted, animated, turned
// and selected, shapes added to decorations and chosen on their own (in the
// outliner, with Alt+click), decorations placed by a matrix among them,
// nodes reordered through the outliner, the forms' fields typed
// (in range or not) and applied, pictures and item types chosen. After every
// step:
//   - the level as saved reads back to the very same level;
//   - every texture slot counts exactly the floors and walls that use it;
//   - every selected node is in the tree.
// At the end, undo of everything gives the first file's bytes and redo of
// everything the last file's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CMainFormView.h"
#include "CSelectionFormView.h"
#include "EditorControlIds.h"
#include "ForEachNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelOutline.h"
#include "NodeHandle.h"
#include "PlanTestSupport.h"
#include "SnakeStartMarker.h"
#include "TextureMapping.h"
#include "ValueLimits.h"

namespace {

const char* const kPictures[] = {"../data/Textures/a.jpg", "../data/Textures/b.jpg",
                                 "../data/Textures/c.jpg", "../data/Textures/d.jpg"};

class ModelTest : public PlanViewTest {
protected:
    std::mt19937 random;

    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<>(lo, hi)(random);
    }
    int pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(random); }
    bool chance(double p) { return uniform(0, 1) < p; }
    // A point of the field as the plan shows it (the frame shows -8..8).
    float coordinate() { return float(std::round(uniform(-7.5, 7.5) * 10) / 10); }

    // A level of a few walls (with pictures) and items made through the
    // document, saved: the history starts here.
    void randomLevel() {
        ASSERT_TRUE(doc.OnNewDocument());
        doc.level->floor->Width = 14;
        doc.level->floor->Heigth = 14;
        const int walls = 3 + pick(6), items = pick(4);
        for (int i = 0; i < walls; ++i) {
            Wall* w = addWall(float(pick(12) - 6), float(pick(12) - 6), float(1 + pick(3)),
                              float(1 + pick(2)));
            if (chance(0.3)) w->orientationAngle = float(90 * pick(4));
            if (chance(0.6)) doc.assignTexture(w, kPictures[pick(4)]);
        }
        for (int i = 0; i < items; ++i) {
            Item* item = doc.insertItem(float(pick(12) - 6) + 0.5f, float(pick(12) - 6) + 0.5f);
            doc.changeItemTypes({item}, ITEM_LIFE_EXTRA + pick(5));
        }
        for (int i = pick(3); i > 0; --i) {
            DecorationHandle* d = doc.insertDecoration(coordinate(), coordinate());
            doc.setAnimation(d, pick(3));
        }
        for (int i = pick(3); i > 0; --i) doc.insertLight(coordinate(), coordinate());
        // A decoration placed by a general matrix, as a hand-written file has it.
        if (chance(0.5))
            doc.paste(
                "<CSGGroup SaveLightState = \"1\" >\n<CSGGroup SaveLightState = \"1\" >\n"
                "<CSGTransformation>\n<Matrix Label=\"M\"\n"
                "a00=\"2\" a01=\"0\" a02=\"0\" a03=\"1\"\na10=\"0\" a11=\"0.94\" a12=\"-0.34\" "
                "a13=\"3\"\na20=\"0\" a21=\"0.34\" a22=\"0.94\" a23=\"-2\"\n"
                "a30=\"0\" a31=\"0\" a32=\"0\" a33=\"1\"\n/>\n</CSGTransformation>\n"
                "<Wall Width = \"3\" Depth = \"0.5\" />\n</CSGGroup>\n</CSGGroup>\n",
                std::make_pair(coordinate(), coordinate()), 1, false);
        doc.clearSelection();
        ASSERT_TRUE(doc.OnSaveDocument(file));
        ASSERT_TRUE(doc.OnOpenDocument(file));
        plan->draw();
    }

    void clickAt(float x, float z, unsigned modifiers) {
        press(x, z, modifiers);
        release(x, z);
    }
    void dragFrom(float x0, float z0, float x1, float z1, unsigned modifiers = kNoModifier) {
        press(x0, z0, modifiers);
        move((x0 + x1) / 2, (z0 + z1) / 2);
        move(x1, z1);
        release(x1, z1);
    }
    std::vector<Wall*> walls() {
        std::vector<Wall*> all;
        forEachNodeOf<Wall>(*doc.level->levelGroup, [&](Wall& w) { all.push_back(&w); });
        return all;
    }

    // A typed field of a form: a value in its range, one outside it, or no number.
    std::string typedValue(const ValueLimit& limit) {
        switch (pick(4)) {
            case 0:
                return "nonsense";
            case 1:
                return std::to_string(limit.high + 1 + pick(10));
            default: {
                const double lo = std::max(limit.low, -20.0), hi = std::min(limit.high, 20.0);
                return std::to_string(std::round(uniform(lo, hi) * 4) / 4);
            }
        }
    }

    // One random edit; returns its name for the failure messages.
    std::string randomEdit() {
        plan->setGridSize(chance(0.8) ? 1 : 2);
        plan->setSnapToGrid(chance(0.85));
        plan->setMode(EditMode::Select);
        switch (pick(27)) {
            case 0:
                clickAt(coordinate(), coordinate(), kNoModifier);
                return "click";
            case 1:
                clickAt(coordinate(), coordinate(), kShiftHeld);
                return "shift+click";
            case 2:
                dragFrom(coordinate(), coordinate(), coordinate(), coordinate(),
                         chance(0.3) ? kShiftHeld : kNoModifier);
                return "rubber band or drag";
            case 3: {
                // A drag from a selected node, or from a node it selects.
                const std::vector<PlacedNode*> nodes = doc.selection().nodes();
                PlacedNode* from = nodes.empty() ? nullptr : nodes[size_t(pick(int(nodes.size())))];
                if (!from || dynamic_cast<LevelFloor*>(from)) return "no drag";
                dragFrom(from->x, from->z, from->x + coordinate() / 3, from->z + coordinate() / 3);
                return "drag";
            }
            case 4: {
                const int keys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown};
                plan->onKey(keys[pick(4)], chance(0.3) ? kShiftHeld : kNoModifier);
                return "arrow key";
            }
            case 5:
                plan->onCommand(view_command::kDuplicate);
                return "duplicate";
            case 6:
                plan->onCommand(view_command::kRotate);
                return "rotate";
            case 7: {
                const std::vector<Wall*> all = walls();
                if (all.empty()) return "no wall to resize";
                doc.select(all[size_t(pick(int(all.size())))]);
                plan->draw();
                const auto handles = plan->wallHandles();
                if (handles.empty()) return "no handles";
                const auto [hx, hy] = handles[size_t(pick(8))];
                plan->onLeftDown(hx, hy, kNoModifier);
                move(coordinate(), coordinate());
                release(0, 0);
                return "resize";
            }
            case 8:
                plan->onCommand(view_command::kDelete);
                return "delete";
            case 9: {
                const std::string text = doc.selectionText();
                if (text.empty()) return "nothing to copy";
                if (chance(0.5)) doc.deleteSelection("Cut");
                std::optional<std::pair<float, float>> at;
                if (chance(0.7)) at = std::make_pair(coordinate(), coordinate());
                doc.paste(text, at, plan->gridSize(), plan->snapToGrid());
                return "copy and paste";
            }
            case 10:
                plan->setMode(EditMode::CreateWall);
                dragFrom(coordinate(), coordinate(), coordinate(), coordinate());
                return "create wall";
            case 11:
                plan->setMode(EditMode::InsertItem);
                clickAt(coordinate(), coordinate(), kNoModifier);
                return "insert item";
            case 12:
                plan->onCommand(chance(0.5) ? view_command::kSelectAll : view_command::kSelectNone);
                return "select all or none";
            case 13:
            case 14: {
                selectionForm.Refresh();
                for (const auto& f : CSelectionFormView::typedFields())
                    if (controls.enabled(f.id) && chance(0.4))
                        controls.setText(f.id, typedValue(*f.limit));
                selectionForm.Apply();
                return "selection form";
            }
            case 15: {
                selectionForm.Refresh();
                if (!controls.enabled(selectionform::kItemType)) return "no items selected";
                controls.setCurrentEntry(selectionform::kItemType, pick(5));
                selectionForm.ItemTypeChanged();
                return "item type";
            }
            case 16: {
                std::vector<PlacedNode*> surfaces;
                for (PlacedNode* n : doc.selection().nodes())
                    if (dynamic_cast<TextureMapping*>(n)) surfaces.push_back(n);
                if (surfaces.empty()) surfaces.push_back(doc.level->floor);
                doc.assignTexture(surfaces, kPictures[pick(4)]);
                return "picture";
            }
            case 17: {
                levelForm.Refresh();
                const int ids[] = {levelform::kWidth, levelform::kHeight, levelform::kNormalItems,
                                   levelform::kTurningAngle};
                levelControls.setText(ids[pick(4)], std::to_string(pick(40)));
                levelForm.Apply();
                return "level form";
            }
            case 18:
                doc.insertDecoration(coordinate(), coordinate());
                return "insert decoration";
            case 19:
                doc.insertLight(coordinate(), coordinate());
                return "insert light";
            case 20: {
                const std::vector<DecorationHandle*> all = doc.decorations();
                if (all.empty()) return "no decoration to animate";
                DecorationHandle* d = all[size_t(pick(int(all.size())))];
                doc.select(d);
                if (chance(0.5)) {
                    doc.setAnimation(d, pick(3));
                    return "animation";
                }
                doc.setStaticRotation(d, chance(0.5));
                return "static rotation";
            }
            case 21: {
                std::vector<NodeHandle*> all;
                for (DecorationHandle* d : doc.decorations()) all.push_back(d);
                for (LightHandle* l : doc.lights()) all.push_back(l);
                if (all.empty()) return "no decoration or light";
                NodeHandle* h = all[size_t(pick(int(all.size())))];
                if (chance(0.5))
                    clickAt(h->nodeX(), h->nodeZ(), chance(0.3) ? kShiftHeld : kNoModifier);
                else
                    doc.select(h);
                return "select decoration or light";
            }
            case 22: {
                // A row of the outliner dropped on a sibling.
                const std::vector<OutlineRow> rows = outline.rows();
                const OutlineRow& moved = rows[size_t(pick(int(rows.size())))];
                std::vector<const OutlineRow*> siblings;
                for (const OutlineRow& r : rows)
                    if (outline.canMove(moved, r)) siblings.push_back(&r);
                if (siblings.empty()) return "no sibling to reorder";
                outline.move(moved, *siblings[size_t(pick(int(siblings.size())))]);
                return "reorder";
            }
            case 23: {
                // Insert > Shape in Decoration, a decoration or one of its shapes chosen.
                const std::vector<DecorationHandle*> all = doc.decorations();
                if (all.empty()) return "no decoration for a shape";
                DecorationHandle* d = all[size_t(pick(int(all.size())))];
                const std::vector<Wall*> shapes = d->walls();
                if (!shapes.empty() && chance(0.5))
                    doc.select(shapes[size_t(pick(int(shapes.size())))]);
                else
                    doc.select(d);
                plan->onCommand(view_command::kAddShape);
                return "add shape";
            }
            case 24: {
                // A decoration's shape chosen on its own: its outliner row, or
                // Alt+click at the decoration's place.
                if (chance(0.5)) {
                    std::vector<OutlineRow> shapes;
                    for (const OutlineRow& r : outline.rows())
                        if (r.kind == OutlineRow::Wall && doc.decorationOf(r.node))
                            shapes.push_back(r);
                    if (shapes.empty()) return "no shape to choose";
                    outline.choose(shapes[size_t(pick(int(shapes.size())))]);
                    return "choose shape";
                }
                const std::vector<DecorationHandle*> all = doc.decorations();
                if (all.empty()) return "no decoration to enter";
                DecorationHandle* d = all[size_t(pick(int(all.size())))];
                clickAt(d->nodeX() + coordinate() / 8, d->nodeZ() + coordinate() / 8, kAltHeld);
                return "alt+click";
            }
            default: {
                // Undo and redo of the newest step give back the same file.
                const std::string before = doc.levelText();
                if (!doc.history().canUndo()) return "nothing to undo";
                doc.undo();
                doc.redo();
                EXPECT_EQ(doc.levelText(), before)
                    << "undo and redo of " << doc.history().undoName();
                return "undo and redo";
            }
        }
    }

    // The invariants after every step.
    void checkLevel(const std::string& step) {
        // What Save writes (written here without the atomic writer's syncs,
        // which thousands of steps would wait for).
        const std::string text = doc.levelText();
        std::ofstream(copy, std::ios::binary) << text;
        FakeHost otherHost;
        CLevelMapDoc other(otherHost);
        ASSERT_TRUE(other.OnOpenDocument(copy)) << step;
        ASSERT_EQ(other.levelText(), text) << "after " << step;
        EXPECT_TRUE(otherHost.messages.empty()) << step;
        // Each slot counts the floors and walls on it.
        std::map<int, int> uses;
        forEachNodeOf<TextureMapping>(doc.level->rootGroup,
                                      [&](TextureMapping& m) { ++uses[m.getTextureID()]; });
        const auto& table = doc.textures.textureTable;
        for (size_t slot = 0; slot < table.size(); ++slot) {
            ASSERT_EQ(table[slot].refCount, uses[int(slot)])
                << "slot " << slot << " after " << step;
            if (slot > 0) {
                ASSERT_EQ(table[slot].name.empty(), uses[int(slot)] == 0) << step;
            }
        }
        for (PlacedNode* node : doc.selection().nodes()) {
            unsigned position = 0;
            CSGGroup* parent = nullptr;
            // A decoration or light is selected through the handle that stands for it.
            const CSGNode* inTree = node;
            if (auto* handle = dynamic_cast<NodeHandle*>(node)) inTree = handle->target();
            ASSERT_TRUE(doc.level->rootGroup.findNode(inTree, position, parent))
                << "a selected node left the tree after " << step;
        }
    }

    void run(unsigned seed, int steps) {
        random.seed(seed);
        randomLevel();
        const std::string first = doc.levelText();
        const auto firstTable = doc.textures.textureTable;
        int done = 0;
        for (int i = 0; i < steps; ++i) {
            const std::string step = randomEdit();
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(i) + ": " +
                         step);
            checkLevel(step);
            if (::testing::Test::HasFatalFailure()) return;
            done += step.rfind("no ", 0) != 0;
        }
        EXPECT_GT(done, steps / 2) << "most steps did something";
        const std::string last = doc.levelText();
        int undone = 0;
        while (doc.history().canUndo()) {
            doc.undo();
            ++undone;
        }
        EXPECT_GT(undone, steps / 4);
        EXPECT_EQ(doc.levelText(), first) << "undo of everything, seed " << seed;
        EXPECT_EQ(doc.textures.textureTable, firstTable);
        while (doc.history().canRedo()) doc.redo();
        EXPECT_EQ(doc.levelText(), last) << "redo of everything, seed " << seed;
    }

    std::string file = "model_first.xml", copy = "model_copy.xml";
    FakeControls controls, levelControls;
    CSelectionFormView selectionForm{doc, controls};
    CMainFormView levelForm{doc, levelControls};
    LevelOutline outline{doc};
};

TEST_F(ModelTest, RandomEditsKeepTheLevelWholeAndUndoAllOfThem) {
    selectionForm.OnInitialUpdate();
    for (unsigned seed : {1u, 2u, 3u}) {
        run(seed, 1000);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
