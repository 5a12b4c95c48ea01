// Walls and items through the clipboard's level-file text, and the level
// check as the editor runs it on the level being edited.

#include <gtest/gtest.h>

#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "Item.h"
#include "LevelClipboard.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "SnakeStartMarker.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(other.OnNewDocument());
    }
    Wall* addWall(CLevelMapDoc& d, float x, float z, const std::string& picture) {
        auto* wall =
            static_cast<Wall*>(d.level->levelGroup->append(std::make_unique<Wall>(x, z, 2, 1)));
        d.wallCreated(wall);
        if (!picture.empty()) d.assignTexture(wall, picture);
        return wall;
    }
    PlacedNode* last(CLevelMapDoc& d) {
        return static_cast<PlacedNode*>(d.level->levelGroup->children.back().get());
    }
    FakeHost host, otherHost;
    CLevelMapDoc doc{host}, other{otherHost};
};

TEST_F(ClipboardTest, ACopiedWallIsALevelFileWithItsPicture) {
    Wall* wall = addWall(doc, 3, 4, "../data/Textures/stone.jpg");
    wall->orientationAngle = 30;
    doc.select(wall);
    const std::string text = doc.selectionText();
    LevelReader reader;
    ASSERT_TRUE(reader.loadText(text)) << text;
    EXPECT_NE(text.find("  1 = \"../data/Textures/stone.jpg\""), std::string::npos) << text;
    EXPECT_NE(text.find("TextureID = \"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("OrientationAngle = \"30.000000\""), std::string::npos) << text;
    EXPECT_TRUE(levelclipboard::isFragment(text));

    doc.clearSelection();
    EXPECT_EQ(doc.selectionText(), "");
    doc.select(doc.level->floor);
    EXPECT_EQ(doc.selectionText(), "") << "the floor is not copied";
}

// Pasted into another level: one grid step beside where it was, on a slot of
// that level holding its picture; undo gives back the level and its table.
TEST_F(ClipboardTest, PasteIntoAnotherLevelTakesAPictureSlotThere) {
    Wall* wall = addWall(doc, 3, 4, "../data/Textures/stone.jpg");
    doc.select(wall);
    const std::string text = doc.selectionText();

    const std::string before = other.levelText();
    const auto tableBefore = other.textures.textureTable;
    int textureNews = 0;  // the preview looks at the table again on each
    auto told = other.texturesDidChange.subscribe([&] { ++textureNews; });
    ASSERT_TRUE(other.paste(text, std::nullopt, 2));
    auto* pasted = dynamic_cast<Wall*>(last(other));
    ASSERT_NE(pasted, nullptr);
    EXPECT_FLOAT_EQ(pasted->x, 5);
    EXPECT_FLOAT_EQ(pasted->z, 4);
    EXPECT_EQ(other.selectedNode(), pasted);
    EXPECT_TRUE(pasted->isSelected);
    ASSERT_EQ(pasted->getTextureID(), 1);
    EXPECT_EQ(other.textures.textureTable[1], (TextureEntry{"../data/Textures/stone.jpg", 1}));
    EXPECT_EQ(other.textures.textureTable[0].refCount, 1);  // the floor alone
    EXPECT_EQ(textureNews, 1);
    EXPECT_EQ(other.history().undoName(), "Paste");
    const std::string after = other.levelText();

    other.undo();
    EXPECT_EQ(other.levelText(), before);
    EXPECT_EQ(other.textures.textureTable, tableBefore);
    EXPECT_EQ(textureNews, 2);
    EXPECT_TRUE(other.selection().empty());
    other.redo();
    EXPECT_EQ(other.levelText(), after);
    EXPECT_EQ(other.textures.textureTable[1], (TextureEntry{"../data/Textures/stone.jpg", 1}));
}

TEST_F(ClipboardTest, PasteAtThePointerSharesAPictureTheLevelHas) {
    addWall(doc, -6, -6, "../data/Textures/stone.jpg");
    Wall* wall = addWall(doc, 1, 1, "../data/Textures/stone.jpg");
    doc.select(wall);
    // Moved by whole grid steps to lie around the pointer.
    ASSERT_TRUE(doc.paste(doc.selectionText(), std::make_pair(5.3f, -2.6f), 1));
    auto* pasted = dynamic_cast<Wall*>(last(doc));
    ASSERT_NE(pasted, nullptr);
    EXPECT_FLOAT_EQ(pasted->x, 5);
    EXPECT_FLOAT_EQ(pasted->z, -3);
    EXPECT_EQ(pasted->getTextureID(), wall->getTextureID());
    EXPECT_EQ(doc.textures.textureTable[size_t(wall->getTextureID())].refCount, 3);
    doc.undo();
    EXPECT_EQ(doc.textures.textureTable[size_t(wall->getTextureID())].refCount, 2);
    EXPECT_EQ(doc.textures.textureTable.size(), 2u);
}

TEST_F(ClipboardTest, ItemsKeepTheirTypeAndValuesAndCutIsOneStep) {
    Item* item = doc.insertItem(2.5f, 2.5f);
    doc.changeItemTypes({item}, ITEM_DECREASE_LENGTH);
    item->respawnTime = 40;
    const std::string text = doc.selectionText();
    ASSERT_TRUE(doc.deleteSelection("Cut"));
    EXPECT_EQ(doc.history().undoName(), "Cut");
    ASSERT_TRUE(other.paste(text, std::make_pair(-1.5f, 0.5f), 1));
    auto* pasted = dynamic_cast<Item*>(last(other));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->itemType, ITEM_DECREASE_LENGTH);
    EXPECT_FLOAT_EQ(pasted->amount, 0.5f);
    EXPECT_FLOAT_EQ(pasted->respawnTime, 40);
    EXPECT_FLOAT_EQ(pasted->x, -1.5f);
    EXPECT_TRUE(pasted->needsLists);
}

TEST_F(ClipboardTest, TextThatIsNoLevelFragmentIsRefused) {
    const std::string before = doc.levelText();
    const char* texts[] = {
        "hello",
        "<CSGGroup SaveLightState = \"1\" >\n<Wall\n",
        "<CSGGroup SaveLightState = \"1\" >\n<LevelGroupNode SaveLightState = \"1\" >\n"
        "</LevelGroupNode>\n</CSGGroup>\n",
        // A group beside the field that holds no wall or light once what a
        // decoration may not hold (here a second field) is left out.
        "<CSGGroup SaveLightState = \"1\" >\n<CSGGroup SaveLightState = \"1\" >\n"
        "<CSGTranslation VX = \"1\" />\n<LevelGroupNode SaveLightState = \"1\" >\n<Wall />\n"
        "</LevelGroupNode>\n</CSGGroup>\n</CSGGroup>\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(levelclipboard::isFragment(text));
        EXPECT_FALSE(doc.paste(text, std::nullopt, 1));
    }
    ASSERT_EQ(host.messages.size(), std::size(texts));
    EXPECT_EQ(host.messages[0].rfind(
                  "Cannot paste: the clipboard holds no walls, items, decorations or lights", 0),
              0u)
        << host.messages[0];
    EXPECT_EQ(doc.levelText(), before);
    EXPECT_FALSE(doc.history().canUndo());
}

// Several walls and items through the clipboard keep their places relative
// to each other; at the pointer they move by whole grid steps, so walls on
// the grid stay on it.
TEST_F(ClipboardTest, SeveralNodesKeepTheirPlacesAndTheGrid) {
    Wall* a = addWall(doc, -3, -2.5f, "../data/Textures/stone.jpg");  // 2 x 1: x -4..-2, z -3..-2
    Wall* b = addWall(doc, 1, 1.5f, "");
    Item* item = doc.insertItem(-0.5f, 0.5f);
    doc.setSelection({item, a, b});
    const std::string text = doc.selectionText();
    ASSERT_TRUE(other.paste(text, std::make_pair(5.3f, 4.4f), 1));
    const Selection& pasted = other.selection();
    ASSERT_EQ(pasted.size(), 3u);
    // In the order of the level they came from; the middle of what they
    // cover (x -4..2, z -3..2: (-1, -0.5)) moved near the pointer by (6, 5).
    auto* pa = dynamic_cast<Wall*>(pasted.nodes()[0]);
    auto* pb = dynamic_cast<Wall*>(pasted.nodes()[1]);
    auto* pi = dynamic_cast<Item*>(pasted.nodes()[2]);
    ASSERT_TRUE(pa && pb && pi);
    EXPECT_FLOAT_EQ(pa->x, 3);
    EXPECT_FLOAT_EQ(pa->z, 2.5f);
    EXPECT_FLOAT_EQ(pb->x, 7);
    EXPECT_FLOAT_EQ(pb->z, 6.5f);
    EXPECT_FLOAT_EQ(pi->x, 5.5f);
    EXPECT_FLOAT_EQ(pi->z, 5.5f);
    EXPECT_EQ(other.history().undoName(), "Paste");
    other.undo();
    EXPECT_EQ(other.level->levelGroup->children.size(), 2u);  // the marker and the floor
    // Without the pointer: one grid step along x from where they were.
    ASSERT_TRUE(other.paste(text, std::nullopt, 2));
    EXPECT_FLOAT_EQ(other.selection().nodes()[0]->x, -1);
    EXPECT_FLOAT_EQ(other.selection().nodes()[2]->x, 1.5f);
    // Cut of all three is one step; undo brings all back.
    ASSERT_TRUE(doc.deleteSelection("Cut"));
    EXPECT_EQ(doc.level->levelGroup->children.size(), 2u);
    doc.undo();
    EXPECT_EQ(doc.level->levelGroup->children.size(), 5u);
}

// The check runs on the level being edited: the start inside a wall is an
// error naming that wall, and moving the wall away ends it.
TEST_F(ClipboardTest, CheckFindsTheStartInsideAWallUntilTheWallMoves) {
    std::vector<Finding> findings = doc.checkLevel();
    EXPECT_FALSE(hasErrors(findings));
    Wall* wall = addWall(doc, 0, 0, "");
    findings = doc.checkLevel();
    ASSERT_TRUE(hasErrors(findings));
    const Finding* start = nullptr;
    for (const Finding& f : findings)
        if (f.message.find("the snake starts inside") != std::string::npos) start = &f;
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->severity, Finding::Error);
    EXPECT_EQ(start->node, wall);
    EXPECT_TRUE(doc.level->texturesNode->textures.empty()) << "the check leaves the list as it was";

    EXPECT_EQ(CLevelMapDoc::checkSummary(findings).rfind("1 error, ", 0), 0u)
        << CLevelMapDoc::checkSummary(findings);
    EXPECT_EQ(CLevelMapDoc::checkSummary(
                  {{Finding::Error, "a"}, {Finding::Error, "b"}, {Finding::Warning, "c"}}),
              "2 errors, 1 warning");
    EXPECT_EQ(CLevelMapDoc::checkSummary({}), "0 errors, 0 warnings");

    wall->x = 6;
    doc.nodeMoved(wall, 0, 0);
    EXPECT_FALSE(hasErrors(doc.checkLevel()));
    // The marker is where the check looks for the start.
    doc.snakeStart->x = 6;
    EXPECT_TRUE(hasErrors(doc.checkLevel()));
}

}  // namespace

namespace {

// A playing field holding a second one: the reader plays the inner one, and
// the outer one shows in the editor as a group beside it. Whatever of it is
// copied, Paste takes all of it: a floor or a picture list, which no
// decoration holds, is not written.
TEST_F(ClipboardTest, ACopiedFieldInsideAFieldIsTextThatPastes) {
    const std::string path = std::string(COILQUEST_SOURCE_DIR) +
                             "/tests/fuzz/findings/level_group_inside_level_group.xml";
    ASSERT_TRUE(doc.OnOpenDocument(path));
    std::vector<PlacedNode*> everything;
    for (DecorationHandle* d : doc.decorations()) everything.push_back(d);
    for (LightHandle* l : doc.lights()) everything.push_back(l);
    ASSERT_FALSE(everything.empty()) << "the outer field is no longer shown as a group";
    for (auto& child : doc.level->levelGroup->children)
        if (auto* placed = dynamic_cast<PlacedNode*>(child.get())) everything.push_back(placed);
    for (size_t n = 0; n < everything.size(); ++n) {
        SCOPED_TRACE(n);
        doc.setSelection({everything[n]});
        const std::string text = doc.selectionText();
        EXPECT_EQ(text.find("LevelFloor"), std::string::npos) << text;
        if (text.empty()) continue;
        EXPECT_TRUE(levelclipboard::isFragment(text)) << text;
        const std::string before = doc.levelText();
        ASSERT_TRUE(doc.paste(text, std::nullopt, 1)) << text;
        doc.undo();
        EXPECT_EQ(doc.levelText(), before);
    }
}

}  // namespace
