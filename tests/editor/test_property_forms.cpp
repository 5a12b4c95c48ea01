// The level and selection properties forms: what they show, what Apply
// stores or refuses, the item type, sky box and picture choices, and every
// action of theirs undone and redone.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CICubeMapNode.h"
#include "CMainFormView.h"
#include "CSelectionFormView.h"
#include "CTexturePropertiesDgl.h"
#include "EditorControlIds.h"
#include "FormFields.h"
#include "FormTestLevel.h"
#include "LevelFloor.h"
#include "ValueLimits.h"
#include "XmlElement.h"

namespace {

// Kept as a std::string at namespace scope because a row of the selection table below stores its
// c_str(). The pointer is valid only as long as this string lives and is not changed.
const std::string kFallback = DocumentTextures::kFallbackName;

// The texts of `ids` joined by '|'.
std::string texts(const FakeControls& c, std::initializer_list<int> ids) {
    std::string out;
    // The bar is left out by comparing values with the first id, not by position, so the first id
    // must not occur again later in the list. An empty list never enters the loop and gives an
    // empty string.
    for (int id : ids) out += (id == *ids.begin() ? "" : "|") + c.text(id);
    return out;
}

// A field's text with its state: "4.00" enabled, "(4.00)" disabled.
std::string shown(const FakeControls& c, int id) {
    // An empty disabled field reads "()" and an empty enabled one reads "", so one string
    // comparison covers both text and state.
    return c.enabled(id) ? c.text(id) : "(" + c.text(id) + ")";
}

// ---- Level properties form ------------------------------------------------

namespace lf = levelform;

// Binds a level form to the base fixture's document and controls. Tests write to the controls as a
// user would, call the form, then check either the controls or the document. The form is a member
// of the derived class, so the base's doc and controls exist before it is built and outlive it.
class LevelFormTest : public FormTest {
protected:
    CMainFormView form{doc, controls};
    void SetUp() override {
        FormTest::SetUp();
        // Set after the base SetUp and before any picture is chosen. The expected "../data/..."
        // paths of the picture tests belong to this folder; the installed game test clears it so
        // that the document's folders are used instead.
        form.workingFolder = kWorkingFolder;
    }
    // Reads the controls and not the level, so after Apply or undo the form must be refreshed
    // before this tells what is stored. The order is width, height, normal items, turning angle,
    // initial length, initial velocity.
    std::string settings() const {
        return texts(controls, {lf::kWidth, lf::kHeight, lf::kNormalItems, lf::kTurningAngle,
                                lf::kInitialLength, lf::kInitialVelocity});
    }
};

TEST_F(LevelFormTest, ShowsTheNewLevel) {
    form.Refresh();
    EXPECT_EQ(settings(), "20|16|1|90.00|8.00|2.00");
    EXPECT_EQ(controls.text(lf::kFloorTexture), kFallback);
    EXPECT_FALSE(controls.checked(lf::kUseCubeMap));
    EXPECT_FALSE(form.useCubeMap());
    // With no sky box the base name is both empty and disabled, which is a different result from
    // an enabled field that is merely empty.
    EXPECT_EQ(shown(controls, lf::kCubeMapBase), "()");
    EXPECT_FALSE(controls.enabled(lf::kChooseCubeMap));
    EXPECT_EQ(form.TexturePropertiesTarget(), doc.level->floor);
    // False means the form did not handle the button itself. The node that the dialog would edit
    // is the one TexturePropertiesTarget gives, here the floor.
    EXPECT_FALSE(form.Clicked(lf::kTextureProperties));  // the caller opens the dialog
}

// The ranges are the level check's (one table of values the programs honour),
// shown beside each field; nothing typed is cut to fit a field.
TEST_F(LevelFormTest, ApplyStoresEachValidFieldAndRefusesTheOthers) {
    // The whole message is compared, range and unit included, so a change to a limit or to a unit
    // word has to be made in these strings too.
    const std::string width = "Not a valid value for level width! (valid range: 1 to 1000 units)";
    const std::string height = "Not a valid value for level heigth! (valid range: 1 to 1000 units)";
    const std::string items = "Not a valid value for normal items number! (valid range: 0 to 100)";
    const std::string angle =
        "Not a valid value for snake turning angle! (valid range: 0 to 180 degrees)";
    const std::string length =
        "Not a valid value for snake initial length! (valid range: 0 to 200 units)";
    const std::string velocity =
        "Not a valid value for snake initial velocity! (valid range: 0 to 20 units/sec)";
    // One round of typing into a new level. Fields are judged one by one: in the first case width
    // "-4" is refused and stays 20 while height "12" is stored, giving "20|12|...". The messages
    // and the focus list run in parallel, one entry each per refused field. Upper limits are
    // inclusive, as 100 items, length 200 and velocity 20 pass, while 101, 200.5 and 21 do not.
    struct Case {
        std::map<int, std::string> typed;
        std::vector<std::string> messages;
        std::vector<int> focus;
        // A refused field shows its stored value again here, not the text that was typed. "7
        // units" comes back as "7": the number at the front is read and the words after it are
        // ignored, whereas "ab" has no number and is refused.
        const char* shownAfter;  // the six fields after the next refresh
    } cases[] = {
        {{{lf::kWidth, "-4"}, {lf::kHeight, "12"}},
         {width},
         {lf::kWidth},
         "20|12|1|90.00|8.00|2.00"},
        {{{lf::kWidth, "ab"}}, {width}, {lf::kWidth}, "20|16|1|90.00|8.00|2.00"},
        // A floor the game would cut everything away from.
        {{{lf::kWidth, "0"}, {lf::kHeight, "0.5"}},
         {width, height},
         {lf::kWidth, lf::kHeight},
         "20|16|1|90.00|8.00|2.00"},
        {{{lf::kWidth, "7 units"}, {lf::kHeight, "500"}}, {}, {}, "7|500|1|90.00|8.00|2.00"},
        {{{lf::kHeight, "1001"}}, {height}, {lf::kHeight}, "20|16|1|90.00|8.00|2.00"},
        {{{lf::kNormalItems, "100"}, {lf::kTurningAngle, "45.5"}},
         {},
         {},
         "20|16|100|45.50|8.00|2.00"},
        {{{lf::kNormalItems, "101"}, {lf::kTurningAngle, "180.01"}},
         {items, angle},
         {lf::kNormalItems, lf::kTurningAngle},
         "20|16|1|90.00|8.00|2.00"},
        {{{lf::kInitialLength, "200"}, {lf::kInitialVelocity, "20"}},
         {},
         {},
         "20|16|1|90.00|200.00|20.00"},
        {{{lf::kInitialVelocity, "21"}},
         {velocity},
         {lf::kInitialVelocity},
         "20|16|1|90.00|8.00|2.00"},
        // Every refusal is told, in field order; the focus ends on the last.
        {{{lf::kWidth, "-1"},
          {lf::kNormalItems, "x"},
          {lf::kInitialLength, "200.5"},
          {lf::kInitialVelocity, "-0.1"}},
         {width, items, length, velocity},
         {lf::kWidth, lf::kNormalItems, lf::kInitialLength, lf::kInitialVelocity},
         "20|16|1|90.00|8.00|2.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownAfter);
        // Each case needs its own new level, since the expected strings count on
        // 20|16|1|90.00|8.00|2.00 for every field that the case does not store.
        ASSERT_TRUE(doc.OnNewDocument());
        applyTyped(form, c.typed, c.messages, c.focus);
        EXPECT_EQ(settings(), c.shownAfter);
    }
    // Checked once after the loop, because the range labels come from the limits and not from the
    // values of the current level.
    EXPECT_EQ(texts(controls, {lf::kWidthRange, lf::kNormalItemsRange, lf::kTurningAngleRange,
                               lf::kInitialVelocityRange}),
              "(1 to 1000 units)|(0 to 100)|(0 to 180 degrees)|(0 to 20 units/sec)");
}

TEST_F(LevelFormTest, ApplyIsOneStepAndNoneWhenNothingChanged) {
    form.Refresh();
    // Applying the values just shown must record nothing. Otherwise every press of the button
    // would leave an empty undo step and mark the level as changed.
    form.Apply();
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_FALSE(doc.IsModified());

    controls.setText(lf::kWidth, "30");
    controls.setText(lf::kInitialVelocity, "3");
    // Two fields change in one Apply. That they form a single step is shown by the undo below:
    // after it nothing is left to undo and both fields have their old values.
    form.Apply();
    EXPECT_EQ(doc.history().undoName(), CMainFormView::kApplyStep);
    EXPECT_TRUE(doc.IsModified());
    doc.undo();
    EXPECT_FALSE(doc.history().canUndo());
    // Undo changes the document; the refresh brings the controls into line before settings() reads
    // them.
    form.Refresh();
    EXPECT_EQ(settings(), "20|16|1|90.00|8.00|2.00");
}

TEST_F(LevelFormTest, SkyBoxSwitchedOffAndOnIsANewDefaultOneFirstInTheRoot) {
    form.Refresh();
    form.SwitchCubeMap();
    CICubeMapNode* first = doc.level->cubeMap;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TextureBaseName, "../data/CubeMaps/Special/default.png");
    // Marks the first sky box with another name, written straight to the node and so not recorded
    // as a step. When the box is switched on again below, the default name proves that a new node
    // was made and the old one was not put back.
    first->TextureBaseName = "elsewhere.png";
    form.SwitchCubeMap();
    EXPECT_EQ(doc.level->cubeMap, nullptr);
    EXPECT_FALSE(form.useCubeMap());
    // No Refresh is called between the switch and these checks, so SwitchCubeMap has to clear and
    // disable the controls itself.
    EXPECT_EQ(shown(controls, lf::kCubeMapBase), "()");
    EXPECT_FALSE(controls.enabled(lf::kChooseCubeMap));

    EXPECT_TRUE(form.Clicked(lf::kUseCubeMap));  // the button table reaches it too
    ASSERT_NE(doc.level->cubeMap, nullptr);
    // The place matters as well as the presence: the sky box must be child 0 of the root group,
    // ahead of the level's other nodes.
    EXPECT_EQ(doc.level->rootGroup.getChild(0), doc.level->cubeMap);
    EXPECT_TRUE(form.useCubeMap());
    EXPECT_TRUE(controls.checked(lf::kUseCubeMap));
    EXPECT_EQ(shown(controls, lf::kCubeMapBase), "../data/CubeMaps/Special/default.png");
    EXPECT_TRUE(controls.enabled(lf::kChooseCubeMap));
}

TEST_F(LevelFormTest, SkyBoxFaceGivesItsBaseName) {
    form.Refresh();
    form.SwitchCubeMap();
    // An empty optional stands for a cancelled dialog. Cancelling must leave the sky box name
    // alone and must not remember a folder.
    host.dialogAnswers.push_back(std::nullopt);
    form.ChooseCubeMapImage();
    // Looks the key up with count because [] on a map would create the entry that is expected to
    // be missing.
    EXPECT_EQ(host.profile.count("Coilquest/cubemaps_folder"), 0u);
    EXPECT_EQ(doc.level->cubeMap->TextureBaseName, "../data/CubeMaps/Special/default.png");

    answerDialog("data/CubeMaps/dusk/sky_posx.jpg");
    form.ChooseCubeMapImage();
    ASSERT_EQ(host.dialogs.size(), 2u);
    // Index 1, since the cancelled dialog was recorded as entry 0.
    EXPECT_EQ(host.dialogs[1].filter, "File di immagine (*.jpg;*.png)|*.jpg;*.png||");
    EXPECT_EQ(host.dialogs[1].defaultExtension, "jpg");
    // Still the default folder: the cancelled dialog left no remembered one to start from.
    EXPECT_EQ(host.dialogs[1].initialFolder, "../data/CubeMaps");
    EXPECT_EQ(host.profile["Coilquest/cubemaps_folder"], "/games/cq/data/CubeMaps/dusk");
    // The picked file is one face, and the sky box stores the name the faces share: "sky_posx.jpg"
    // loses "_posx" and becomes "sky.jpg". The path is also turned from one under /games/cq into
    // one that starts with "../data", while the remembered folder above stays absolute.
    EXPECT_EQ(doc.level->cubeMap->TextureBaseName, "../data/CubeMaps/dusk/sky.jpg");
    EXPECT_EQ(controls.text(lf::kCubeMapBase), "../data/CubeMaps/dusk/sky.jpg");
}

TEST_F(LevelFormTest, FloorPictureUsedByAWallSharesItsSlot) {
    Wall* wall = addWall(2, 3, 4, 1);
    ASSERT_TRUE(doc.assignTexture(wall, "../data/Textures/stone.jpg"));
    // Counted after the wall has its picture, so the slot for stone.jpg is already included and
    // the floor must not add another.
    const size_t slots = doc.textures.textureTable.size();
    form.Refresh();
    answerDialog("data/Textures/stone.jpg");
    form.ChooseFloorTexture();
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].filter, "File di immagine (*.jpg;*.tga)|*.jpg;*.tga||");
    EXPECT_EQ(host.dialogs[0].initialFolder, "../data/Textures");
    EXPECT_EQ(host.profile["Coilquest/textures_folder"], "/games/cq/data/Textures");
    EXPECT_EQ(doc.level->floor->getTextureID(), wall->getTextureID());
    // The two users are the wall and the floor. The count has to rise with sharing, or the slot
    // could be given up while one of them still uses it.
    EXPECT_EQ(doc.textures.textureTable[size_t(wall->getTextureID())].refCount, 2);
    EXPECT_EQ(doc.textures.textureTable.size(), slots);  // no new picture to load
    EXPECT_EQ(controls.text(lf::kFloorTexture), "../data/Textures/stone.jpg");
}

// An installed game: the dialogs start in its folders, a picture chosen there
// is stored from its bin/ as the game reads it, and a new sky box reads its
// pictures from the installed game.
TEST_F(LevelFormTest, AnInstalledGamesFoldersStartTheDialogs) {
    // Replaces the folders before anything is chosen, because both the dialogs' starting folders
    // and the new sky box's own folder are taken from them.
    doc.folders =
        GameFolders::installed("/games/cq", UserFolders::from("/home/u", nullptr, nullptr));
    form.workingFolder = "";  // as the editor leaves it: the document's folders decide
    form.Refresh();
    answerDialog("data/Textures/stone.jpg");
    form.ChooseFloorTexture();
    form.SwitchCubeMap();
    answerDialog("data/CubeMaps/dusk/sky_posx.jpg");
    form.ChooseCubeMapImage();
    // Answers are queued and taken one per dialog, so this cancellation is for the level file
    // dialog opened next. That call then returns an empty path, which its caller must read as
    // nothing chosen.
    host.dialogAnswers.push_back(std::nullopt);
    EXPECT_EQ(formfields::chooseLevelFile(host, true, doc.folders.levels()), "");
    ASSERT_EQ(host.dialogs.size(), 3u);
    EXPECT_EQ(host.dialogs[0].initialFolder, "/games/cq/data/Textures");
    EXPECT_EQ(host.dialogs[1].initialFolder, "/games/cq/data/CubeMaps");
    EXPECT_EQ(host.dialogs[2].initialFolder, "/games/cq/Levels");
    EXPECT_EQ(controls.text(lf::kFloorTexture), "../data/Textures/stone.jpg");
    ASSERT_NE(doc.level->cubeMap, nullptr);
    EXPECT_EQ(doc.level->cubeMap->TextureBaseName, "../data/CubeMaps/dusk/sky.jpg");
    // The stored name is relative to this folder: "../data/CubeMaps/dusk/sky.jpg" read from
    // /games/cq/bin leads to /games/cq/data/CubeMaps/dusk/sky.jpg.
    EXPECT_EQ(doc.level->cubeMap->fileFolder, "/games/cq/bin");
}

// ---- Selection properties form --------------------------------------------

namespace sf = selectionform;

// Binds a selection form to the base fixture's document and controls. What the form offers depends
// on the selected nodes, so a test selects first, refreshes, types and then applies.
class SelectionFormTest : public FormTest {
protected:
    CSelectionFormView form{doc, controls};
    void SetUp() override {
        FormTest::SetUp();
        form.workingFolder = kWorkingFolder;
        // Fills the item type list. Refresh and setCurrentEntry work with positions in that list,
        // so this has to come first.
        form.OnInitialUpdate();
    }
    // The typed fields: width, depth, angle, respawn time, TTL, amount, X, Z.
    std::string values() const {
        // Disabled fields are not marked here: a field that the node lacks is just an empty place
        // between bars. A wall gives "4.00|1.00|30.00||||2.00|3.00", with respawn time, TTL and
        // amount empty.
        return texts(controls, {sf::kWidth, sf::kDepth, sf::kAngle, sf::kRespawnTime,
                                sf::kTimeToLive, sf::kAmount, sf::kPositionX, sf::kPositionZ});
    }
};

// The list is the item table's special kinds in words; choosing each entry
// makes an item of that kind.
TEST_F(SelectionFormTest, ItemTypeListHasEverySpecialItemKindInWords) {
    EXPECT_EQ(controls.fields[sf::kItemType].entries,
              (std::vector<std::string>{"Extra life", "No growth", "Shorter snake", "Faster snake",
                                        "Slower snake"}));
    // The cast holds because an item kind was asked for. The pointer is kept through the loop, so
    // each choice must change this same item and not replace it with a new one.
    Item* item = static_cast<Item*>(selectFresh(ITEM_LIFE_EXTRA));
    const ItemKindList kinds = specialItemKinds();
    // Stops the test on a mismatch, since the loop uses one index for both the list entries and
    // the item table.
    ASSERT_EQ(controls.fields[sf::kItemType].entries.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].label);
        // Only moves the list's current entry. As with a real control, the form learns of it
        // through the separate ItemTypeChanged call.
        controls.setCurrentEntry(sf::kItemType, int(i));
        form.ItemTypeChanged();
        EXPECT_EQ(item->itemType, kinds[i].id);
        form.Refresh();
        EXPECT_EQ(controls.text(sf::kKind), kinds[i].label);
        EXPECT_EQ(controls.currentEntry(sf::kItemType), int(i));
    }
}

TEST_F(SelectionFormTest, ShowsWhatTheSelectionHas) {
    const int kNone = -1, kFloor = NODE_FLOOR;
    // What one selection should show. The select value is a node kind, an item type or the local
    // kNone, and the loop below chooses how to set each one up. In the item column the entry is -1
    // when the list has no choice, and it is put in parentheses when the list is disabled.
    struct Row {
        int select;
        const char* kind;
        const char* texture;   // the picture's path (a read-only field)
        const char* sizes;     // width|depth|angle, "(...)" when disabled
        const char* position;  // X|Z
        const char* item;      // list entry|respawn|TTL|amount
        bool buttons;          // "..." and "Texture properties..."
        bool apply;
    } rows[] = {
        {kNone, "NONE", "", "()|()|()", "()|()", "(-1)|()|()|()", false, false},
        {kFloor, "LEVEL_FLOOR", kFallback.c_str(), "()|()|()", "()|()", "(-1)|()|()|()", true,
         false},
        {NODE_WALL, "WALL", "../data/Textures/stone.jpg", "4.00|1.00|30.00", "2.00|3.00",
         "(-1)|()|()|()", true, true},
        {ITEM_LIFE_EXTRA, "Extra life", "", "()|()|()", "0.00|0.00", "0|20.00|8.00|()", false,
         true},
        {ITEM_NO_GROWTH, "No growth", "", "()|()|()", "0.00|0.00", "1|20.00|8.00|5.00", false,
         true},
        {ITEM_DECREASE_LENGTH, "Shorter snake", "", "()|()|()", "0.00|0.00", "2|20.00|8.00|0.50",
         false, true},
        {ITEM_INCREASE_SPEED, "Faster snake", "", "()|()|()", "0.00|0.00", "3|20.00|8.00|0.10",
         false, true},
        {ITEM_DECREASE_SPEED, "Slower snake", "", "()|()|()", "0.00|0.00", "4|20.00|8.00|0.10",
         false, true},
        {NODE_START_MARKER, "SNAKE_START_POSITION", "", "()|()|-90.00", "0.00|0.00",
         "(-1)|()|()|()", false, true},
        // A normal item (only a file holds one) shows its place alone.
        {ITEM_NORMAL, "UNKNOWN", "", "()|()|()", "0.00|0.00", "(-1)|()|()|()", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        PlacedNode* node = nullptr;
        if (row.select == kNone) {
            ASSERT_TRUE(doc.OnNewDocument());
        } else if (row.select == kFloor) {
            ASSERT_TRUE(doc.OnNewDocument());
            node = doc.level->floor;
            doc.select(node);
        } else {
            node = selectFresh(row.select);
        }
        // A dynamic_cast of a null pointer gives null, so the row with nothing selected passes
        // through here unharmed.
        if (auto* wall = dynamic_cast<Wall*>(node))
            doc.assignTexture(wall, "../data/Textures/stone.jpg");
        // Written straight to the node, without a form or an undo step. It shows that a negative
        // heading is displayed with its sign, as "-90.00", and not as 270.
        if (node == doc.snakeStart) doc.snakeStart->heading = -90;
        // Whatever the form showed before must not stay.
        for (auto& [id, field] : controls.fields) {
            // Text, enabled state and list entry are all spoiled, so a Refresh that skips a field
            // for some kind of selection fails here. Without this, values left from the row before
            // could match by chance.
            field.text = "stale";
            field.enabled = true;
            field.current = 3;
        }
        form.Refresh();
        EXPECT_EQ(controls.text(sf::kKind), row.kind);
        EXPECT_EQ(controls.text(sf::kTexture), row.texture);
        EXPECT_EQ(shown(controls, sf::kWidth) + "|" + shown(controls, sf::kDepth) + "|" +
                      shown(controls, sf::kAngle),
                  row.sizes);
        EXPECT_EQ(shown(controls, sf::kPositionX) + "|" + shown(controls, sf::kPositionZ),
                  row.position);
        // The list is compared by its index, which shown() cannot give, so the parentheses for the
        // disabled state are added by hand below.
        const std::string entry = std::to_string(controls.currentEntry(sf::kItemType));
        EXPECT_EQ((controls.enabled(sf::kItemType) ? entry : "(" + entry + ")") + "|" +
                      shown(controls, sf::kRespawnTime) + "|" + shown(controls, sf::kTimeToLive) +
                      "|" + shown(controls, sf::kAmount),
                  row.item);
        EXPECT_EQ(controls.enabled(sf::kChooseTexture), row.buttons);
        EXPECT_EQ(controls.enabled(sf::kTextureProperties), row.buttons);
        // The dialog's target and the state of its button must agree: there is a node when the
        // button is enabled and null when it is not.
        EXPECT_EQ(form.TexturePropertiesTarget(), row.buttons ? node : nullptr);
        // The floor is the row where this differs from the texture buttons: it has a picture to
        // choose but none of the typed fields, so there is nothing to apply.
        EXPECT_EQ(controls.enabled(sf::kApply), row.apply);
        // Every value a new node starts with lies in the range its field accepts.
        for (const auto& f : CSelectionFormView::typedFields()) {
            // A disabled field is empty here and holds no number to test against its limit.
            if (!controls.enabled(f.id)) continue;
            EXPECT_TRUE(f.limit->contains(readDouble(controls.text(f.id).c_str())))
                << f.what << " " << controls.text(f.id);
        }
    }
    EXPECT_EQ(texts(controls, {sf::kWidthRange, sf::kAngleRange, sf::kPositionXRange,
                               sf::kTimeToLiveRange, sf::kAmountRange}),
              "(0.1 to 1000 units)|(-1000000 to 1000000 degrees)|(-10000 to 10000 units)|"
              "(0 to 100000 seconds)|(-100 to 100)");
}

TEST_F(SelectionFormTest, ApplyStoresEachValidFieldAndRefusesTheOthers) {
    const std::string width =
        "Not a valid value for selection width! (valid range: 0.1 to 1000 units)";
    const std::string depth =
        "Not a valid value for selection depth! (valid range: 0.1 to 1000 units)";
    const std::string respawn =
        "Not a valid value for item respawn time! (valid range: 0 to 100000 seconds)";
    const std::string ttl =
        "Not a valid value for item TTL before picked! (valid range: 0 to 100000 seconds)";
    const std::string amount = "Not a valid value for amount value! (valid range: -100 to 100)";
    const std::string x = "Not a valid value for position X! (valid range: -10000 to 10000 units)";
    // One round of typing on a freshly made node. Angles are accepted over a wide range and stored
    // without their whole turns, keeping the sign: 725.5 - 720 gives 5.50, -400 + 360 gives
    // -40.00, and both 360 and -720 give 0.00. As on the level form, a refused field keeps its
    // value while its neighbours are stored.
    struct Case {
        int select;
        std::map<int, std::string> typed;
        std::vector<std::string> messages;
        std::vector<int> focus;
        const char* valuesAfter;  // the eight fields after the next refresh
    } cases[] = {
        {NODE_WALL,
         {{sf::kWidth, "0.05"}, {sf::kDepth, "3"}, {sf::kAngle, "725.5"}},
         {width},
         {sf::kWidth},
         "4.00|3.00|5.50||||2.00|3.00"},
        {NODE_WALL,
         {{sf::kWidth, "1000"}, {sf::kDepth, "1000.5"}, {sf::kAngle, "-720"}},
         {depth},
         {sf::kDepth},
         "1000.00|1.00|0.00||||2.00|3.00"},
        // No character limit cuts what is typed.
        {NODE_WALL,
         {{sf::kWidth, "500"}, {sf::kAngle, "400"}},
         {},
         {},
         "500.00|1.00|40.00||||2.00|3.00"},
        {NODE_WALL, {{sf::kAngle, "-400"}}, {}, {}, "4.00|1.00|-40.00||||2.00|3.00"},
        {NODE_WALL, {{sf::kAngle, "360"}}, {}, {}, "4.00|1.00|0.00||||2.00|3.00"},
        {NODE_WALL, {{sf::kAngle, "359.9"}}, {}, {}, "4.00|1.00|359.90||||2.00|3.00"},
        {NODE_WALL,
         {{sf::kPositionX, "-10000.5"}, {sf::kPositionZ, "7.25"}},
         {x},
         {sf::kPositionX},
         "4.00|1.00|30.00||||2.00|7.25"},
        {NODE_START_MARKER,
         {{sf::kAngle, "725.5"}, {sf::kPositionX, "-3"}},
         {},
         {},
         "||5.50||||-3.00|0.00"},
        // The amount of an extra life is not read.
        {ITEM_LIFE_EXTRA,
         {{sf::kRespawnTime, "120"}, {sf::kTimeToLive, "1"}, {sf::kAmount, "99"}},
         {},
         {},
         "|||120.00|1.00||0.00|0.00"},
        {ITEM_LIFE_EXTRA,
         {{sf::kRespawnTime, "-1"}, {sf::kTimeToLive, "100000.5"}},
         {respawn, ttl},
         {sf::kRespawnTime, sf::kTimeToLive},
         "|||20.00|8.00||0.00|0.00"},
        {ITEM_NO_GROWTH,
         {{sf::kAmount, "101"}},
         {amount},
         {sf::kAmount},
         "|||20.00|8.00|5.00|0.00|0.00"},
        {ITEM_DECREASE_LENGTH, {{sf::kAmount, "2.6"}}, {}, {}, "|||20.00|8.00|2.60|0.00|0.00"},
        {ITEM_DECREASE_SPEED,
         {{sf::kAmount, "none"}},
         {amount},
         {sf::kAmount},
         "|||20.00|8.00|0.10|0.00|0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.select << " " << c.valuesAfter);
        // Makes a new node for each case, so that a wall starts again as 4 by 1 at (2, 3) with an
        // angle of 30 and the items with their default times and amount.
        selectFresh(c.select);
        applyTyped(form, c.typed, c.messages, c.focus);
        EXPECT_EQ(values(), c.valuesAfter);
    }
}

// Several nodes: a field is offered when all have it and shows a value when
// all share it; Apply stores on every one as one step, and a field shown
// empty because they differ is left as each has it.
TEST_F(SelectionFormTest, SeveralNodesShowWhatTheyShareAndApplyToAll) {
    // The walls agree in width 4, angle and Z 1, and differ in depth (1 and 2) and X (1 and 5).
    // The expected "4.00||0.00|||||1.00" is blank at exactly those two and at the three item
    // fields.
    Wall* a = addWall(1, 1, 4, 1);
    Wall* b = addWall(5, 1, 4, 2);
    ASSERT_TRUE(doc.assignTexture({a, b}, "../data/Textures/stone.jpg"));
    doc.setSelection({a, b});
    form.Refresh();
    EXPECT_EQ(controls.text(sf::kKind), "WALL (2)");
    EXPECT_EQ(values(), "4.00||0.00|||||1.00");
    // Blank but enabled: the walls differ in depth, yet a depth typed here would be stored on
    // both. Only a field that some selected node lacks is disabled.
    EXPECT_TRUE(controls.enabled(sf::kDepth));
    EXPECT_EQ(controls.text(sf::kTexture), "../data/Textures/stone.jpg");
    EXPECT_TRUE(controls.enabled(sf::kChooseTexture));
    EXPECT_FALSE(controls.enabled(sf::kTextureProperties));  // the dialog is for one node
    EXPECT_EQ(form.TexturePropertiesTarget(), nullptr);
    controls.setText(sf::kWidth, "6");
    form.Apply();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a->width, 6);
    EXPECT_EQ(b->width, 6);
    EXPECT_EQ(a->depth, 1);  // the depth differed and nothing was typed
    EXPECT_EQ(b->depth, 2);
    EXPECT_EQ(doc.history().undoName(), "Size");
    // One undo must restore both widths, which shows that the change to several nodes was a single
    // step.
    doc.undo();
    EXPECT_EQ(a->width, 4);
    EXPECT_EQ(b->width, 4);

    // A picture for both at once.
    answerDialog("data/Textures/brick.jpg");
    form.ChooseTexture();
    EXPECT_EQ(a->getTextureID(), b->getTextureID());
    EXPECT_EQ(doc.textures.slotName(a->getTextureID()), "../data/Textures/brick.jpg");
    EXPECT_EQ(doc.history().undoName(), "Texture");

    // A wall and an item share only their place.
    Item* item = doc.insertItem(-2, 1);
    // The item was inserted at Z 1, the same as the wall, so Z is shown while X, 1 against -2,
    // stays blank.
    doc.setSelection({a, item});
    form.Refresh();
    EXPECT_EQ(controls.text(sf::kKind), "MIXED (2)");
    EXPECT_EQ(values(), "|||||||1.00");
    EXPECT_FALSE(controls.enabled(sf::kWidth));
    EXPECT_FALSE(controls.enabled(sf::kItemType));
    EXPECT_FALSE(controls.enabled(sf::kChooseTexture));
    controls.setText(sf::kPositionX, "3");
    controls.setText(sf::kPositionZ, "-2");
    form.Apply();
    EXPECT_EQ(a->x, 3);
    EXPECT_EQ(item->x, 3);
    EXPECT_EQ(item->z, -2);

    // Items of two types: the list shows none, a choice changes both.
    Item* other = doc.insertItem(2, 2);
    // Gives the second item another type, so the two differ in kind but are both items. The kind
    // text is "MIXED (2)" again, yet this time the type list is offered.
    doc.changeItemTypes({other}, ITEM_INCREASE_SPEED);
    doc.setSelection({item, other});
    form.Refresh();
    EXPECT_EQ(controls.text(sf::kKind), "MIXED (2)");
    EXPECT_TRUE(controls.enabled(sf::kItemType));
    EXPECT_EQ(controls.currentEntry(sf::kItemType), -1);
    EXPECT_FALSE(controls.enabled(sf::kAmount));  // the extra life has none
    controls.setCurrentEntry(sf::kItemType, 2);
    form.ItemTypeChanged();
    EXPECT_EQ(item->itemType, ITEM_DECREASE_LENGTH);
    EXPECT_EQ(other->itemType, ITEM_DECREASE_LENGTH);
    // The amount follows the new type: the faster snake's 0.10 gives way to the default 0.5 of the
    // shorter snake.
    EXPECT_EQ(other->amount, 0.5f);
    EXPECT_EQ(doc.history().undoName(), "Item Type");
    form.Refresh();
    EXPECT_EQ(controls.text(sf::kKind), "Shorter snake (2)");
    EXPECT_EQ(controls.currentEntry(sf::kItemType), 2);
    // A single undo gives each item back its own earlier type, not one type for both.
    doc.undo();
    EXPECT_EQ(item->itemType, ITEM_LIFE_EXTRA);
    EXPECT_EQ(other->itemType, ITEM_INCREASE_SPEED);
}

TEST_F(SelectionFormTest, ItemTypeChangeResetsTheAmountForTheNewType) {
    Item* item = static_cast<Item*>(selectFresh(ITEM_LIFE_EXTRA));
    form.Refresh();
    EXPECT_FALSE(controls.enabled(sf::kAmount));
    controls.setCurrentEntry(sf::kItemType, 1);
    // Taken just before the change, so that the check below counts only the updates it causes:
    // exactly one for the whole change of type and amount.
    const int updates = host.viewUpdates;
    form.ItemTypeChanged();
    EXPECT_EQ(item->itemType, ITEM_NO_GROWTH);
    EXPECT_EQ(item->amount, 5.0f);
    EXPECT_EQ(host.viewUpdates, updates + 1);
    form.Refresh();
    EXPECT_EQ(controls.text(sf::kKind), "No growth");
    EXPECT_EQ(shown(controls, sf::kAmount), "5.00");

    controls.setText(sf::kAmount, "20");
    // True, as the form handles Apply itself, unlike the texture properties button of the level
    // form.
    EXPECT_TRUE(form.Clicked(sf::kApply));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(item->amount, 20.0f);
}

TEST_F(SelectionFormTest, WallPictureIsStoredRelativeToTheGame) {
    selectFresh(NODE_WALL);
    form.Refresh();
    // Spoils a field that has nothing to do with the picture. It reads "WALL" again below without
    // a call to Refresh, so ChooseTexture must refresh the whole form.
    controls.setText(sf::kKind, "stale");
    answerDialog("data/Textures/brick.jpg");
    form.ChooseTexture();
    EXPECT_EQ(host.profile["Coilquest/textures_folder"], "/games/cq/data/Textures");
    EXPECT_EQ(controls.text(sf::kKind), "WALL");
    EXPECT_EQ(controls.text(sf::kTexture), "../data/Textures/brick.jpg");
    form.Refresh();
    EXPECT_EQ(controls.text(sf::kTexture), "../data/Textures/brick.jpg");
}

// ---- Every action undone and redone ------------------------------------------

TEST_F(FormTest, EveryFormActionIsOneStepThatUndoesAndRedoesExactly) {
    CMainFormView level(doc, controls);
    level.workingFolder = kWorkingFolder;
    // Each form and the dialog get controls of their own, so one cannot overwrite what another
    // shows while all of them work on the same document.
    FakeControls selectionControls;
    CSelectionFormView selection(doc, selectionControls);
    selection.workingFolder = kWorkingFolder;
    FakeControls dialogControls;
    Wall* wall = nullptr;
    Item* item = nullptr;
    // Builds a new dialog for each use. It lives only inside the action that made it, so it is
    // gone before the undo and redo below.
    auto dialogOn = [&](PlacedNode& node) {
        return std::make_unique<CTexturePropertiesDgl>(doc, dialogControls, node);
    };
    auto selectWall = [&] {
        // The wall is captured by reference because every row makes a new one. A pointer copied
        // here would still be the null it starts with.
        doc.select(wall);
        selection.Refresh();
    };
    // One action and what must be ready for it. Steps made in prepare come before the saved mark
    // and the "before" text, so only those made in act are under test. A null prepare becomes an
    // empty function, which the loop must check before calling.
    struct Row {
        const char* name;
        std::function<void()> prepare, act;
    } rows[] = {
        {"level apply", nullptr,
         [&] {
             level.Refresh();
             controls.setText(lf::kWidth, "30");
             controls.setText(lf::kTurningAngle, "45.5");
             level.Apply();
         }},
        {"wall apply", selectWall,
         [&] {
             selectionControls.setText(sf::kWidth, "2");
             selectionControls.setText(sf::kDepth, "3");
             selectionControls.setText(sf::kAngle, "725.5");
             selection.Apply();
         }},
        {"start heading apply",
         [&] {
             doc.select(doc.snakeStart);
             selection.Refresh();
         },
         [&] {
             selectionControls.setText(sf::kAngle, "45");
             selection.Apply();
         }},
        {"item apply",
         [&] {
             doc.select(item);
             selection.Refresh();
         },
         [&] {
             selectionControls.setText(sf::kRespawnTime, "60");
             selectionControls.setText(sf::kTimeToLive, "5");
             selection.Apply();
         }},
        {"item type",
         [&] {
             doc.select(item);
             selection.OnInitialUpdate();
         },
         [&] {
             selectionControls.setCurrentEntry(sf::kItemType, 2);
             selection.ItemTypeChanged();
         }},
        {"sky box on", [&] { level.Refresh(); }, [&] { level.SwitchCubeMap(); }},
        {"sky box off",
         [&] {
             // Done through the document beforehand, so that the action itself switches the sky
             // box off.
             doc.setCubeMapEnabled(true);
             level.Refresh();
         },
         [&] { level.SwitchCubeMap(); }},
        {"sky box face",
         [&] {
             doc.setCubeMapEnabled(true);
             level.Refresh();
             answerDialog("data/CubeMaps/dusk/sky_negz.png");
         },
         [&] { level.ChooseCubeMapImage(); }},
        {"floor picture", [&] { answerDialog("data/Textures/stone.jpg"); },
         [&] { level.ChooseFloorTexture(); }},
        {"wall picture",
         [&] {
             selectWall();
             answerDialog("data/Textures/brick.jpg");
         },
         [&] { selection.ChooseTexture(); }},
        {"three spins", nullptr,
         [&] {
             auto dialog = dialogOn(*wall);
             // Each spin changes the wall at once, but the single undo below must take back all
             // three, so they have to merge into one step.
             for (int i = 0; i < 3; ++i) dialog->Spin(texturedialog::kScaleSSpin, 1);
         }},
        {"texture apply", nullptr,
         [&] {
             auto dialog = dialogOn(*doc.level->floor);
             dialog->Fill();
             dialogControls.setText(texturedialog::kRotation, "370");
             dialogControls.setText(texturedialog::kTranslationT, "0.25");
             dialog->Apply();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(doc.OnNewDocument());
        // The wall and the item come before prepare, which selects them through these pointers.
        // The new document has just replaced the level that held the last row's nodes.
        wall = addWall(2, 3, 4, 1);
        doc.assignTexture(wall, "../data/Textures/stone.jpg");
        item = doc.insertItem(-3, 4);
        if (row.prepare) row.prepare();
        // Must follow the set-up, which leaves steps of its own. With the mark here, IsModified is
        // true after the action and false again after exactly one undo.
        doc.history().markSaved();
        const std::string before = doc.levelText();
        row.act();
        const std::string after = doc.levelText();
        // Guards the checks that follow: an action that did nothing would pass the comparisons
        // after undo and redo.
        EXPECT_NE(after, before);
        EXPECT_TRUE(doc.IsModified());
        doc.undo();
        // Compares the level's whole text, so any value left behind by the undo shows up, not just
        // the fields that the action meant to change.
        EXPECT_EQ(doc.levelText(), before);
        EXPECT_FALSE(doc.IsModified());
        doc.redo();
        EXPECT_EQ(doc.levelText(), after);
    }
}

}  // namespace
