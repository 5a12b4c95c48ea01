// The texture properties dialog: its edits, spin arrows, Applica, OK and
// Cancel, merged spins in the history, and closing when its node goes.

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "CTexturePropertiesDgl.h"
#include "EditorControlIds.h"
#include "FormTestLevel.h"
#include "LevelFloor.h"

namespace {

namespace td = texturedialog;

// Dialogs from open() share the fixture's one set of controls and one counter, so closed tells how
// many have closed and isOpen() tells which.
class TextureDialogTest : public FormTest {
protected:
    int closed = 0;
    std::unique_ptr<CTexturePropertiesDgl> open(PlacedNode& node) {
        auto dialog =
            std::make_unique<CTexturePropertiesDgl>(doc, controls, node, [this] { ++closed; });
        dialog->OnInitDialog();
        return dialog;
    }
    // Joins the edits in a fixed order (translation S and T, scale S and T, rotation), so one
    // comparison also catches a field that should have stayed as it was.
    std::string edits() const {
        std::string out = controls.text(td::kTranslationS);
        for (int id : {td::kTranslationT, td::kScaleS, td::kScaleT, td::kRotation})
            out += "|" + controls.text(id);
        return out;
    }
};

TEST_F(TextureDialogTest, OpensOnAFloorOrAWallOnly) {
    auto dialog = open(*doc.level->floor);
    EXPECT_EQ(edits(), "0.0000|0.0000|1.0000|1.0000|0.0000");
    EXPECT_THROW(CTexturePropertiesDgl(doc, controls, *doc.snakeStart), std::invalid_argument);
}

TEST_F(TextureDialogTest, SpinsStoreAtOnceAndARunOnOneArrowIsOneStep) {
    LevelFloor& floor = *doc.level->floor;
    auto dialog = open(floor);
    // The upper arrow asks for a negative change and adds the step.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dialog->Spin(td::kTranslationSSpin, -1));
    // Three steps of 0.05 from 0 give 0.15.
    EXPECT_EQ(controls.text(td::kTranslationS), "0.1500");
    EXPECT_NEAR(floor.getTranslationS(), 0.15, 1e-6);
    EXPECT_EQ(doc.history().undoName(), CTexturePropertiesDgl::kSpinStep);
    EXPECT_TRUE(doc.IsModified());

    // A positive change subtracts: one rotation step of 0.5 takes 0 to -0.5. A change of 0 counts
    // as the upper arrow, so scale T goes from 1 to 1.05.
    EXPECT_TRUE(dialog->Spin(td::kRotationSpin, 1));
    EXPECT_TRUE(dialog->Spin(td::kScaleTSpin, 0));
    EXPECT_EQ(edits(), "0.1500|0.0000|1.0000|1.0500|-0.5000");
    EXPECT_FALSE(dialog->Spin(td::kTranslationS, -1));  // an edit, not a spin

    // The history holds three steps for the five clicks. Two undos take back scale T and then the
    // rotation; the third takes back the whole run on translation S.
    doc.undo();
    doc.undo();
    EXPECT_EQ(floor.getRotation(), 0.0f);
    EXPECT_NEAR(floor.getTranslationS(), 0.15, 1e-6);
    doc.undo();
    EXPECT_EQ(floor.getTranslationS(), 0.0f);
    EXPECT_FALSE(doc.history().canUndo());
}

TEST_F(TextureDialogTest, ApplyStoresTheTypedValuesThroughTheSetters) {
    LevelFloor& floor = *doc.level->floor;
    auto dialog = open(floor);
    dialog->Apply();
    EXPECT_FALSE(doc.history().canUndo());  // nothing changed, no step

    // 370 loses one whole turn and becomes 10, while a negative or zero scale is stored as typed.
    // "abc" ends as 0, which is also what the edit held before.
    controls.setText(td::kTranslationS, "abc");
    controls.setText(td::kTranslationT, "0.3");
    controls.setText(td::kScaleS, "-2");
    controls.setText(td::kScaleT, "0");
    controls.setText(td::kRotation, "370");
    const int updates = host.viewUpdates;
    dialog->Apply();
    // Apply writes the edits again from the stored values, so "0.3" comes back as "0.3000".
    EXPECT_EQ(edits(), "0.0000|0.3000|-2.0000|0.0000|10.0000");
    EXPECT_EQ(floor.getRotation(), 10.0f);
    EXPECT_EQ(floor.getScaleS(), -2.0f);
    EXPECT_EQ(doc.history().undoName(), CTexturePropertiesDgl::kApplyStep);
    EXPECT_EQ(host.viewUpdates, updates);
    EXPECT_EQ(closed, 0);
}

// A value the level's ranges do not hold is refused with its range: nothing
// is stored (no step), OK keeps the dialog open, and a good value goes in.
TEST_F(TextureDialogTest, ValuesOutOfRangeAreRefusedWithTheRange) {
    LevelFloor& floor = *doc.level->floor;
    auto dialog = open(floor);
    for (const auto& [id, text] :
         std::vector<std::pair<int, std::string>>{{td::kRotation, "1e10"},
                                                  {td::kRotation, "nan"},
                                                  {td::kScaleS, "inf"},
                                                  {td::kTranslationT, "-1e5"}}) {
        SCOPED_TRACE(text);
        // Puts the floor's values back, so each round has exactly one bad value and none left from
        // the round before.
        dialog->Fill();
        // A good value beside the bad one: scale T must still be 1 on the floor afterwards, so a
        // refusal may not store part of the edits.
        controls.setText(td::kScaleT, "2");
        controls.setText(id, text);
        host.messages.clear();
        EXPECT_FALSE(dialog->Apply());
        dialog->OK();
        EXPECT_EQ(closed, 0);
        // One message comes from Apply and one from OK.
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_NE(host.messages[0].find("(valid range: -"), std::string::npos) << host.messages[0];
        EXPECT_FALSE(doc.history().canUndo());
        EXPECT_EQ(floor.getScaleT(), 1.0f);
    }
    dialog->Fill();
    // The range applies to the typed number, before whole turns are taken off, and the rest keeps
    // its sign: -280, not 80.
    controls.setText(td::kRotation, "-1000000");
    EXPECT_TRUE(dialog->Apply());
    EXPECT_EQ(floor.getRotation(), -280.0f);  // -1000000 less 2777 whole turns
}

TEST_F(TextureDialogTest, OkAppliesAndClosesCancelClosesWithoutReading) {
    LevelFloor& floor = *doc.level->floor;
    auto dialog = open(floor);
    // The spin has already stored 0.5, so Cancel leaves it; the typed scale is read only by Apply
    // or OK.
    dialog->Spin(td::kRotationSpin, -1);
    controls.setText(td::kScaleS, "3");
    dialog->Cancel();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(floor.getRotation(), 0.5f);  // the spin stays
    EXPECT_EQ(floor.getScaleS(), 1.0f);
    dialog->Cancel();
    EXPECT_EQ(closed, 1);

    // Opening fills the shared controls from the floor, which replaces the "3" left there, so it
    // has to be typed again.
    auto second = open(floor);
    controls.setText(td::kScaleS, "3");
    second->OK();
    EXPECT_EQ(floor.getScaleS(), 3.0f);
    EXPECT_EQ(closed, 2);
}

TEST_F(TextureDialogTest, TwoDialogsOnOneWallShowEachItsOwnLastFill) {
    Wall* wall = addWall(0, 0, 2, 2);
    auto first = open(*wall);
    FakeControls otherControls;
    // This dialog has its own controls and no close callback. Fill() stands in for OnInitDialog(),
    // which is not called here.
    CTexturePropertiesDgl second(doc, otherControls, *wall);
    second.Fill();
    first->Spin(td::kTranslationTSpin, -1);
    // A spin adds to the wall's value, not to the number on display: this dialog still shows 0,
    // but the wall is at 0.05, so it ends at 0.1. The first dialog is not refilled.
    second.Spin(td::kTranslationTSpin, -1);
    EXPECT_NEAR(wall->getTranslationT(), 0.1, 1e-6);
    EXPECT_EQ(controls.text(td::kTranslationT), "0.0500");
    EXPECT_EQ(otherControls.text(td::kTranslationT), "0.1000");
}

TEST_F(TextureDialogTest, ClosesWhenItsWallLeavesOrTheLevelIsReplaced) {
    Wall* kept = addWall(5, 5, 1, 1);
    Wall* deleted = addWall(0, 0, 2, 2);
    auto onKept = open(*kept);
    auto onDeleted = open(*deleted);
    doc.select(deleted);
    ASSERT_TRUE(doc.deleteSelection());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(onDeleted->isOpen());
    EXPECT_TRUE(onKept->isOpen());
    // A closed dialog no longer reaches its node.
    const std::string lastStep = doc.history().undoName();
    // Spin still returns true, because the id is a spin's, but it adds no step to the history.
    EXPECT_TRUE(onDeleted->Spin(td::kRotationSpin, -1));
    controls.setText(td::kRotation, "45");
    onDeleted->Apply();
    EXPECT_EQ(doc.history().undoName(), lastStep);

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(onKept->isOpen());
    EXPECT_EQ(closed, 2);
}

TEST_F(TextureDialogTest, UndoOfASpinGivesBackAnAngleBeyondAFullTurn) {
    // Typed and spun angles lose their whole turns, so 370 has to come in through a level file.
    doc.level->floor->setRotation(0);
    std::string text = doc.levelText();
    const std::string stored = "TexRotationAngleDeg = \"0.000000\"";
    const size_t at = text.find(stored);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, stored.size(), "TexRotationAngleDeg = \"370.000000\"");
    const std::string path = testing::TempDir() + "turned_floor.xml";
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(text.c_str(), out);
    std::fclose(out);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const std::string opened = doc.levelText();
    // The replacement hit the first match in the text; this makes sure it was the floor's angle
    // and that reading keeps it at 370.
    ASSERT_EQ(doc.level->floor->getRotation(), 370.0f);

    auto dialog = open(*doc.level->floor);
    dialog->Spin(td::kRotationSpin, -1);
    // 370 + 0.5 = 370.5, less one turn is 10.5.
    EXPECT_EQ(controls.text(td::kRotation), "10.5000");
    doc.undo();
    // Undo must bring back 370 itself, not the 10 left after taking off a turn.
    EXPECT_EQ(doc.levelText(), opened);
    std::remove(path.c_str());
}

}  // namespace
