// The outliner's logic: the level's tree as the file holds it, named as the
// level check names its nodes; every node chosen from it selects what stands
// for it in the views and leaves the level unchanged; a node dragged among
// its siblings is one step that undoes to the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CMainFormView.h"
#include "CSelectionFormView.h"
#include "FakeEditor.h"
#include "Item.h"
#include "LevelGroupNode.h"
#include "LevelOutline.h"
#include "NodeHandle.h"
#include "ViewTestSupport.h"
#include "Wall.h"

namespace {

// Each test opens a bundled level through the fixture, reads the outline's rows and uses them as
// handles on the tree: a row is looked up by name or node, then chosen or moved, and the document
// is checked afterwards. The outline and the tests share one document, so a selection made on
// either side is visible to the other. Rows are a snapshot, so a test that edits the tree and
// needs current names takes them again. Byte comparisons with the text of the level as opened show
// whether an action left a trace.
const char* const kBundledLevels[] = {"desert.xml",     "courtyard.xml", "stone_hall.xml",
                                      "meadow.xml",     "orbit.xml",     "pinwheel.xml",
                                      "metal_maze.xml", "woodland.xml"};

// Lookups by name keep the tests independent of row numbers, which shift when a bundled level
// gains a node.
class OutlinerTest : public BundledLevelTest {
protected:
    // The row named `name`, or a failure.
    const OutlineRow& row(const std::vector<OutlineRow>& rows, const std::string& name) {
        // The first match wins, so a name must be unique in the level for the test to get the row
        // it means.
        auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const OutlineRow& r) { return r.name == name; });
        if (found == rows.end()) {
            // The failure is not fatal because a function that returns a reference can't use
            // ASSERT. The first row is returned to keep the reference valid, which needs a list
            // that is not empty.
            ADD_FAILURE() << "no row " << name;
            return rows.front();
        }
        // The result points into the caller's vector and dangles once that vector is reassigned or
        // destroyed.
        return *found;
    }
    std::vector<std::string> names(const std::vector<OutlineRow>& rows) {
        // Depth becomes two spaces a level, so a flat list of strings checks nesting as well as
        // order: depth 1 gives "  LevelFloor (30 x 24)".
        std::vector<std::string> out;
        for (const OutlineRow& r : rows)
            out.push_back(std::string(size_t(r.depth) * 2, ' ') + r.name);
        return out;
    }

    LevelOutline outline{doc};
};

TEST_F(OutlinerTest, RowsAreTheFilesTreeInItsOrder) {
    open("desert.xml");
    const std::vector<std::string> expected = {
        "Sky box (CICubeMapNode ../data/CubeMaps/Sunset/sunset.jpg)",
        "GameSettingsNode (4 items, start 0, 8)",
        "TexturesNode",
        "Decoration 1 (CSGGroup)",
        "  CSGTranslation (0, 4, -10)",
        "  CSGAnimRotation (45 degrees a second about 0, 0, 1)",
        "  Wall 1 (centre 0, 0)",
        "  Wall 2 (centre 0, 0)",
        "Decoration 2 (CSGGroup)",
        "  CSGTranslation (-12, 2.5, -8)",
        "  CSGRotation (-90 degrees about 1, 0, 0)",
        "  CSGAnimZPrecession (declination 20, 25 degrees a second)",
        "  Wall 3 (centre 1.5, 0)",
    };
    const std::vector<std::string> got = names(outline.rows());
    // Must be fatal: the next line forms begin() + expected.size(), which is out of bounds if
    // there are fewer rows.
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + expected.size()), expected);
    // The playing field holds the floor, the walls and the items, the
    // editor's start marker left out.
    const auto field = std::find(got.begin(), got.end(), "LevelGroupNode");
    ASSERT_NE(field, got.end());
    EXPECT_EQ(*(field + 1), "  LevelFloor (30 x 24)");
    // The search starts at the field's row, so a match earlier in the tree would not count.
    EXPECT_NE(std::find(field, got.end(), "  Item 1 (type 20 at -10, 6)"), got.end());
}

TEST_F(OutlinerTest, CheckMessagesNameTheirNodesAsTheRowsDo) {
    open("desert.xml");
    // A wall out of the floor and an item of a type that is not special.
    std::vector<OutlineRow> rows = outline.rows();
    const auto wall = std::find_if(rows.begin(), rows.end(), [](const OutlineRow& r) {
        // Decorations hold walls too, so the parent's type picks out a wall of the playing field.
        return r.kind == OutlineRow::Wall && dynamic_cast<LevelGroupNode*>(r.parent);
    });
    ASSERT_NE(wall, rows.end());
    outline.choose(*wall);
    // The shift of 60 is twice the floor's width of 30, so a wall that stood on the floor ends up
    // beyond its edge.
    ASSERT_TRUE(doc.moveSelection(60, 0));
    Item* item = doc.insertItem(2, 2);
    doc.changeItemTypes({item}, 16);

    // The first list was taken before the item was inserted and the wall moved, so it lacks the
    // item's row and has the wall's old centre.
    rows = outline.rows();
    int found = 0;
    for (const Finding& f : doc.checkLevel()) {
        // Findings and rows are paired by node pointer, which leaves the names free to be compared
        // as the thing under test.
        const auto r = std::find_if(rows.begin(), rows.end(),
                                    [&](const OutlineRow& r) { return r.node == f.node; });
        if (r == rows.end() || (r->kind != OutlineRow::Wall && r->kind != OutlineRow::Item))
            continue;
        // rfind with position 0 can match only at the start, so this asks that the message begin
        // with the row's name.
        EXPECT_EQ(f.message.rfind(r->name, 0), 0u) << f.message << " / " << r->name;
        ++found;
    }
    // One finding for the wall and one for the item. Without the count the loop would pass even if
    // no finding matched a row.
    EXPECT_EQ(found, 2);
}

TEST_F(OutlinerTest, EveryNodeOfEveryBundledLevelIsChosenAndTheLevelSavesUnchanged) {
    for (const char* level : kBundledLevels) {
        SCOPED_TRACE(level);
        open(level);
        FakeControls selectionControls, levelControls;
        CSelectionFormView selectionForm(doc, selectionControls);
        CMainFormView levelForm(doc, levelControls);
        selectionForm.OnInitialUpdate();
        const std::vector<OutlineRow> rows = outline.rows();
        for (size_t k = 0; k < rows.size(); ++k) {
            const OutlineRow& r = rows[k];
            outline.choose(r);
            const std::vector<PlacedNode*> shown = outline.selectionFor(r);
            // These kinds have no counterpart to select in the views, so choosing one must leave
            // the selection empty.
            const bool formOnly = r.kind == OutlineRow::Settings ||
                                  r.kind == OutlineRow::Textures || r.kind == OutlineRow::Sky ||
                                  r.kind == OutlineRow::LevelGroup;
            EXPECT_EQ(shown.empty(), formOnly) << r.name;
            EXPECT_EQ(doc.selection().nodes(), shown) << r.name;
            // This holds for the form-only rows too, where the selection is empty, so the outline
            // has to remember the chosen row itself.
            EXPECT_EQ(outline.selectedRows(rows), std::vector<size_t>{k}) << r.name;
            // The forms show the choice; applied as shown they change nothing.
            selectionForm.Refresh();
            levelForm.Refresh();
            selectionForm.Apply();
            levelForm.Apply();
            // Fatal, since one changed byte would make the comparison fail for each later row as
            // well.
            ASSERT_EQ(doc.levelText(), original) << r.name;
        }
        EXPECT_FALSE(doc.IsModified());
        const std::string saved = std::filesystem::temp_directory_path() / "outliner_saved.xml";
        ASSERT_TRUE(doc.OnSaveDocument(saved));
        EXPECT_EQ(fileText(saved), original);
        std::filesystem::remove(saved);
    }
}

TEST_F(OutlinerTest, SelectionMadeInTheViewsShowsOnItsRows) {
    open("desert.xml");
    const std::vector<OutlineRow> rows = outline.rows();
    // A transform chosen selects that transform and stays the row shown ...
    const OutlineRow& turn = row(rows, "CSGAnimRotation (45 degrees a second about 0, 0, 1)");
    outline.choose(turn);
    ASSERT_EQ(doc.selection().size(), 1u);
    auto* chosen = dynamic_cast<TransformHandle*>(doc.selectedNode());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->target(), turn.node);
    // A transform belongs to its decoration's group, so the handle must lead back to the same
    // group object that the row gives as parent.
    EXPECT_EQ(&chosen->decoration().group(), turn.parent);
    // ... until the views select: then the selected nodes' rows show it.
    doc.setSelection({doc.decorations()[1], doc.decorations()[0]});
    std::vector<size_t> shown;
    for (size_t k : outline.selectedRows(rows)) shown.push_back(k);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(rows[shown[0]].name, "Decoration 1 (CSGGroup)");
    EXPECT_EQ(rows[shown[1]].name, "Decoration 2 (CSGGroup)");
    doc.clearSelection();
    // Clearing the selection must also drop the remembered row, or the transform chosen earlier
    // would show again.
    EXPECT_TRUE(outline.selectedRows(rows).empty());
}

TEST_F(OutlinerTest, ReorderWithinAGroupIsOneStepUndoneToTheSameBytes) {
    struct Case {
        const char* level;
        const char* moved;
        const char* target;
        const char* movedName;  // the moved node's name in its new place
    };
    // Numbers in names follow position, so Decoration 3 dropped on the first becomes Decoration 1,
    // and Light 2 becomes Light 1 but keeps its own coordinates. Transforms carry no number and
    // keep their name.
    const Case cases[] = {
        {"desert.xml", "Decoration 3 (CSGGroup)", "Decoration 1 (CSGGroup)",
         "Decoration 1 (CSGGroup)"},
        {"desert.xml", "Wall 1 (centre 0, 0)", "Wall 2 (centre 0, 0)", "Wall 2 (centre 0, 0)"},
        {"courtyard.xml", "Light 2 (CSGLight at 1, 1, -0.3)", "Light 1 (CSGLight at -1, 1, 0.3)",
         "Light 1 (CSGLight at 1, 1, -0.3)"},
        {"desert.xml", "CSGAnimZPrecession (declination 20, 25 degrees a second)",
         "CSGTranslation (-12, 2.5, -8)",
         "CSGAnimZPrecession (declination 20, 25 degrees a second)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + ": " + c.moved);
        open(c.level);
        std::vector<OutlineRow> rows = outline.rows();
        // Copies, not references, because rows is reassigned below while both are still in use.
        const OutlineRow moved = row(rows, c.moved), target = row(rows, c.target);
        ASSERT_TRUE(outline.move(moved, target));
        EXPECT_EQ(doc.history().undoName(), "Reorder");
        const std::string changed = doc.levelText();
        EXPECT_NE(changed, original);
        // The moved node now stands where the target stood.
        unsigned targetWas = 0, movedIs = 0;
        CSGGroup* parent = nullptr;
        // The moved node's position is read after the move and the target's after an undo, since
        // the move shifts the target. Both lookups use the old pointers, so undo and redo must
        // keep the same node objects.
        ASSERT_TRUE(doc.level->rootGroup.findNode(moved.node, movedIs, parent));
        doc.undo();
        ASSERT_TRUE(doc.level->rootGroup.findNode(target.node, targetWas, parent));
        doc.redo();
        EXPECT_EQ(movedIs, targetWas);
        rows = outline.rows();
        // Found by node, as the name may have changed with the position.
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [&](const OutlineRow& r) { return r.node == moved.node; });
        ASSERT_NE(at, rows.end());
        EXPECT_EQ(at->name, c.movedName);
        doc.undo();
        EXPECT_EQ(doc.levelText(), original);
        EXPECT_FALSE(doc.IsModified());
        // Nothing is left to undo after a single undo, which proves the whole move was one step.
        EXPECT_FALSE(doc.history().canUndo());
        doc.redo();
        EXPECT_EQ(doc.levelText(), changed);
    }
}

TEST_F(OutlinerTest, NodesMoveOnlyAmongTheirSiblings) {
    open("desert.xml");
    const std::vector<OutlineRow> rows = outline.rows();
    const OutlineRow& decorationWall = row(rows, "Wall 1 (centre 0, 0)");
    const OutlineRow& field = row(rows, "LevelGroupNode");
    const OutlineRow& floor = row(rows, "LevelFloor (30 x 24)");
    // Refused in turn: a node under another parent, a parent onto its own child, and a node onto
    // itself.
    EXPECT_FALSE(outline.canMove(decorationWall, floor));
    EXPECT_FALSE(outline.canMove(field, floor));
    EXPECT_FALSE(outline.canMove(floor, floor));
    EXPECT_FALSE(outline.move(decorationWall, floor));
    EXPECT_FALSE(doc.IsModified());
    // A permitted pair, so that a canMove that refused everything would not pass.
    EXPECT_TRUE(outline.canMove(field, row(rows, "TexturesNode")));
}

}  // namespace
