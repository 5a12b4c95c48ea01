// Decorations (groups beside the playing field) and lights in the editor:
// the bundled levels open with every one of them selectable and save
// unchanged; each kind of change to them is one step that undoes to the same
// bytes; the plan picks them by their mark and a decoration by its shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CEditGLView.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "CSelectionFormView.h"
#include "EditorControlIds.h"
#include "FakeEditor.h"
#include "NodeHandle.h"
#include "ViewTestSupport.h"
#include "Wall.h"

namespace {

class DecorationTest : public BundledLevelTest {
protected:
    // A 320 x 320 plan at 8 pixels a unit, world (0, 0) at pixel (160, 159).
    std::unique_ptr<CEditGLView> plan() {
        auto view = std::make_unique<CEditGLView>(doc);
        view->onSize(320, 320);
        view->setZoom(0.05f);
        view->draw();
        return view;
    }
    static std::pair<int, int> at(float x, float z) {
        return {int(std::lround(160 + 8 * x)), int(std::lround(159 + 8 * z))};
    }
};

TEST_F(DecorationTest, EveryBundledLevelSelectsEachDecorationAndLightAndSavesUnchanged) {
    struct Case {
        const char* level;
        size_t decorations, lights;
    };
    const Case cases[] = {{"desert.xml", 3, 0},    {"courtyard.xml", 0, 2}, {"stone_hall.xml", 0, 1},
                          {"meadow.xml", 2, 0},    {"orbit.xml", 1, 0},     {"pinwheel.xml", 1, 0},
                          {"metal_maze.xml", 1, 0}, {"woodland.xml", 0, 0}};
    for (const Case& c : cases) {
        open(c.level);
        FakeControls controls;
        CSelectionFormView form(doc, controls);
        form.OnInitialUpdate();
        std::vector<NodeHandle*> handles;
        for (DecorationHandle* d : doc.decorations()) handles.push_back(d);
        for (LightHandle* l : doc.lights()) handles.push_back(l);
        EXPECT_EQ(doc.decorations().size(), c.decorations) << c.level;
        EXPECT_EQ(doc.lights().size(), c.lights) << c.level;
        for (NodeHandle* h : handles) {
            doc.select(h);
            form.Refresh();
            EXPECT_EQ(controls.text(selectionform::kKind),
                      dynamic_cast<LightHandle*>(h) ? "LIGHT" : "DECORATION");
            // Apply with the fields as shown changes nothing.
            form.Apply();
        }
        EXPECT_FALSE(doc.IsModified()) << c.level;
        EXPECT_EQ(doc.levelText(), original) << c.level;
    }
}

TEST_F(DecorationTest, EachChangeIsOneStepUndoneToTheSameBytes) {
    using namespace selectionform;
    struct Case {
        const char* name;
        const char* level;
        bool light;
        size_t index;
        std::function<void(CLevelMapDoc&, NodeHandle*, FakeControls&, CSelectionFormView&)> change;
        const char* expected;  // text the changed file holds
    };
    auto typed = [](int id, const char* text) {
        return [id, text](CLevelMapDoc&, NodeHandle*, FakeControls& c, CSelectionFormView& f) {
            c.setText(id, text);
            f.Apply();
        };
    };
    const Case cases[] = {
        {"height", "desert.xml", false, 0, typed(kPositionY, "6.5"), "VY = \"6.500000\""},
        {"declination", "desert.xml", false, 1, typed(kDeclination, "35"),
         "DeclinationDeg = \"35.000000\""},
        {"speed", "desert.xml", false, 0, typed(kSpinSpeed, "-90"),
         "AngularSpeedDPS = \"-90.000000\""},
        {"static angle", "desert.xml", false, 2, typed(kRotationAngle, "-45"),
         "AngleDeg= \"-45.000000\""},
        {"shape width", "desert.xml", false, 0, typed(kWidth, "0.25"), "Width = \"0.250000\""},
        {"move", "desert.xml", false, 0,
         [](CLevelMapDoc& d, NodeHandle*, FakeControls&, CSelectionFormView&) {
             d.moveSelection(2, 0.5f);
         },
         "VX = \"2.000000\" VY = \"4.000000\" VZ = \"-9.500000\""},
        {"rotation to precession", "desert.xml", false, 0,
         [](CLevelMapDoc& d, NodeHandle* h, FakeControls&, CSelectionFormView&) {
             d.setAnimation(static_cast<DecorationHandle*>(h), 2);
         },
         "VZ = \"-10.000000\" \n/>\n<CSGAnimZPrecession"},
        {"no static rotation", "desert.xml", false, 1,
         [](CLevelMapDoc& d, NodeHandle* h, FakeControls&, CSelectionFormView&) {
             d.setStaticRotation(static_cast<DecorationHandle*>(h), false);
         },
         "VZ = \"-8.000000\" \n/>\n<CSGAnimZPrecession"},
        {"delete", "desert.xml", false, 2,
         [](CLevelMapDoc& d, NodeHandle*, FakeControls&, CSelectionFormView&) {
             d.deleteSelection();
         },
         "AngularSpeedDPS = \"25.000000\" StartAngleDeg= \"0.000000\"\n/>\n<Wall"},
        {"duplicate", "desert.xml", false, 0,
         [](CLevelMapDoc& d, NodeHandle*, FakeControls&, CSelectionFormView&) {
             d.duplicateSelection(1);
         },
         "VX = \"1.000000\" VY = \"4.000000\" VZ = \"-10.000000\""},
        {"light colour", "courtyard.xml", true, 1, typed(kDiffuse + 1, "0.25"), "0.250000"},
        {"light height", "stone_hall.xml", true, 0, typed(kPositionY, "9"), "9.000000"},
        {"light moved", "courtyard.xml", true, 0,
         [](CLevelMapDoc& d, NodeHandle*, FakeControls&, CSelectionFormView&) {
             d.moveSelection(-1, 0);
         },
         nullptr},
        {"light deleted", "stone_hall.xml", true, 0,
         [](CLevelMapDoc& d, NodeHandle*, FakeControls&, CSelectionFormView&) {
             d.deleteSelection();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.level);
        FakeControls controls;
        CSelectionFormView form(doc, controls);
        form.OnInitialUpdate();
        NodeHandle* h = c.light ? static_cast<NodeHandle*>(doc.lights().at(c.index))
                                : static_cast<NodeHandle*>(doc.decorations().at(c.index));
        doc.select(h);
        form.Refresh();
        ASSERT_FALSE(doc.history().canUndo());
        c.change(doc, h, controls, form);
        ASSERT_TRUE(doc.history().canUndo());
        const std::string changed = doc.levelText();
        EXPECT_NE(changed, original);
        if (c.expected) {
            EXPECT_NE(changed.find(c.expected), std::string::npos) << changed;
        }
        // One step: a single undo gives the file back.
        doc.undo();
        EXPECT_FALSE(doc.history().canUndo());
        EXPECT_EQ(doc.levelText(), original);
        doc.redo();
        EXPECT_EQ(doc.levelText(), changed);
    }
}

TEST_F(DecorationTest, InsertedDecorationAndLightAreOneStepEachAndCheckClean) {
    doc.OnNewDocument();
    const std::string empty = doc.levelText();
    DecorationHandle* d = doc.insertDecoration(3, -4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(doc.selectedNode(), d);
    LightHandle* l = doc.insertLight(-2, 5);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(doc.selectedNode(), l);
    const std::string text = doc.levelText();
    // The decoration before the playing field, the light at its end.
    const size_t group = text.find("<CSGGroup SaveLightState = \"1\" >\n<CSGTranslation\n"
                                   "  VX = \"3.000000\" VY = \"2.000000\" VZ = \"-4.000000\"");
    const size_t field = text.find("<LevelGroupNode");
    const size_t light = text.find("<CSGLight");
    ASSERT_NE(group, std::string::npos) << text;
    EXPECT_LT(group, field);
    EXPECT_GT(light, field);
    EXPECT_NE(text.find("PT0= \"-2.000000\" PT1= \"4.000000\" PT2= \"5.000000\" PT3= \"1.000000\""),
              std::string::npos)
        << text;
    for (const Finding& f : doc.checkLevel()) EXPECT_NE(f.severity, Finding::Error) << f.message;
    EXPECT_EQ(doc.textures.textureTable[0].refCount, 2);  // the floor and the new wall
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.levelText(), empty);
    EXPECT_EQ(doc.textures.textureTable[0].refCount, 1);
}

TEST_F(DecorationTest, PlanPicksMarksAndShapesAndMovesThem) {
    open("desert.xml");
    auto view = plan();
    // The bar at (0, 4, -10) reaches 3 units along x: its end selects it.
    auto p = at(2.5f, -10);
    view->onLeftDown(p.first, p.second, kNoModifier);
    view->onLeftUp(p.first, p.second);
    ASSERT_NE(doc.selectedNode(), nullptr);
    EXPECT_EQ(doc.selectedNode(), doc.decorations()[0]);
    // A ring's mark at (12, -8): pressed and dragged two units.
    p = at(12, -8);
    auto q = at(14, -8);
    view->onLeftDown(p.first, p.second, kNoModifier);
    EXPECT_EQ(doc.selectedNode(), doc.decorations()[2]);
    view->onMouseMove(q.first, q.second);
    view->onLeftUp(q.first, q.second);
    auto* t = doc.decorations()[2]->translation();
    EXPECT_FLOAT_EQ(t->VX, 14);
    EXPECT_FLOAT_EQ(t->VY, 2.5f);
    EXPECT_EQ(doc.history().undoName(), "Move");
    doc.undo();
    EXPECT_EQ(doc.levelText(), original);
    // A rubber band over the left of the field takes the ring there and no more.
    p = at(-15, -11);
    q = at(-9, -5);
    view->onLeftDown(p.first, p.second, kNoModifier);
    view->onMouseMove(q.first, q.second);
    view->onLeftUp(q.first, q.second);
    ASSERT_EQ(doc.selection().size(), 1u);
    EXPECT_EQ(doc.selection().nodes()[0], doc.decorations()[1]);
}

TEST_F(DecorationTest, PlanPicksALightByItsMarkAndNudgesIt) {
    open("courtyard.xml");
    auto view = plan();
    LightHandle* light = doc.lights()[0];
    const auto p = at(light->x, light->z);
    view->onLeftDown(p.first, p.second, kNoModifier);
    view->onLeftUp(p.first, p.second);
    ASSERT_EQ(doc.selectedNode(), light);
    const float x = light->light().position[0];
    view->onKey(kKeyRight, kNoModifier);
    EXPECT_FLOAT_EQ(light->light().position[0], x + 1);
    view->onCommand(view_command::kDelete);
    EXPECT_EQ(doc.lights().size(), 1u);
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.levelText(), original);
}

}  // namespace
