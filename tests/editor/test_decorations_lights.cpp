// Decorations (groups beside the playing field) and lights in the editor:
// the bundled levels open with every one of them selectable and save
// unchanged; each kind of change to them is one step that undoes to the same
// bytes; the plan picks them by their mark and a decoration by its shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "CEditGLView.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "CSelectionFormView.h"
#include "EditorControlIds.h"
#include "FakeEditor.h"
#include "Item.h"
#include "LevelCheck.h"
#include "LevelClipboard.h"
#include "LevelGroupNode.h"
#include "LevelOutline.h"
#include "NodeHandle.h"
#include "PlanGeometry.h"
#include "SnakeStartMarker.h"
#include "ValueLimits.h"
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
    const Case cases[] = {{"desert.xml", 3, 0},     {"courtyard.xml", 0, 2},
                          {"stone_hall.xml", 0, 1}, {"meadow.xml", 2, 0},
                          {"orbit.xml", 1, 0},      {"pinwheel.xml", 1, 0},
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
        // A decoration placed by a matrix moves by the matrix's last column.
        {"matrix moved", "metal_maze.xml", false, 0,
         [](CLevelMapDoc& d, NodeHandle*, FakeControls&, CSelectionFormView&) {
             d.moveSelection(2, 1);
         },
         "a00=\"2.000000\" a01=\"0.000000\" a02=\"0.000000 \" a03=\"2.000000\" \n"
         "a10=\"0.000000\" a11=\"0.939693\" a12=\"-0.342020 \" a13=\"3.500000\" \n"
         "a20=\"0.000000\" a21=\"0.342020\" a22=\"0.939693 \" a23=\"-7.500000\""},
        {"matrix height typed", "metal_maze.xml", false, 0, typed(kPositionY, "5"),
         "a13=\"5.000000\""},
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
    const size_t group = text.find(
        "<CSGGroup SaveLightState = \"1\" >\n<CSGTranslation\n"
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

// Decoration and Light are tools, like Special item: chosen, then a click
// on the plan puts one there (on the grid) as one step and goes back to Select.
TEST_F(DecorationTest, DecorationAndLightToolsPlaceWhereThePlanIsClicked) {
    doc.OnNewDocument();
    auto view = plan();
    struct Case {
        int command;
        float x, z;
    } cases[] = {{view_command::kInsertDecoration, 3.2f, -4.1f},
                 {view_command::kInsertLight, -2.1f, 4.9f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(view->onCommand(c.command));
        const size_t before = doc.decorations().size() + doc.lights().size();
        EXPECT_EQ(before, size_t(&c - cases));  // nothing put in by choosing the tool
        const auto p = at(c.x, c.z);
        view->onLeftDown(p.first, p.second, kNoModifier);
        view->onLeftUp(p.first, p.second);
        auto* placed = dynamic_cast<NodeHandle*>(doc.selectedNode());
        ASSERT_NE(placed, nullptr);
        EXPECT_FLOAT_EQ(placed->nodeX(), std::round(c.x));
        EXPECT_FLOAT_EQ(placed->nodeZ(), std::round(c.z));
        EXPECT_EQ(view->mode(), EditMode::Select);
    }
    EXPECT_EQ(doc.decorations().size(), 1u);
    EXPECT_EQ(doc.lights().size(), 1u);
}

// A decoration turning about the upright shows in the plan the circle its
// shapes go round; without the animation there is none.
TEST_F(DecorationTest, ARotationAboutTheUprightDrawsItsShapesCircle) {
    doc.OnNewDocument();
    DecorationHandle* d = doc.insertDecoration(0, 0);
    ASSERT_NE(d, nullptr);
    d->walls()[0]->x = 3;  // its shape 3 units from the axis
    doc.clearSelection();
    auto greenNear = [&](float x, float z) {
        auto view = plan();
        view->setGridShown(false);
        view->draw();
        const auto p = at(x, z);
        int green = 0;
        for (int y = p.second - 2; y <= p.second + 2; ++y)
            for (int x2 = p.first - 2; x2 <= p.first + 2; ++x2) {
                const auto c = gl.pixel(x2, y);
                green += c.g > c.r + 40 && c.g > c.b + 40;
            }
        return green;
    };
    EXPECT_EQ(greenNear(-3, 0), 0) << "no animation, no circle";
    ASSERT_TRUE(doc.setAnimation(d, 1));
    ASSERT_NE(d->spin(), nullptr);
    ASSERT_EQ(d->spin()->AxisY, 1);
    EXPECT_GT(greenNear(-3, 0), 0);
    EXPECT_GT(greenNear(0, -3), 0);
    EXPECT_EQ(greenNear(-5, 0), 0) << "only where the shape goes";
}

// A decoration's shape stood on edge by a turn about x shows from above as
// the strip it covers (its width by its height), not as its footprint; a
// precession shows the ring its axis sweeps round the decoration's place.
TEST_F(DecorationTest, TiltedShapesShowAsTheyLieAndAPrecessionItsRing) {
    doc.OnNewDocument();
    DecorationHandle* d = doc.insertDecoration(0, 0);
    ASSERT_NE(d, nullptr);
    Wall* wall = d->walls()[0];
    wall->width = 6;
    wall->depth = 6;
    doc.clearSelection();
    auto count = [&](float x, float z, bool green) {
        auto view = plan();
        view->setGridShown(false);
        view->draw();
        const auto p = at(x, z);
        int n = 0;
        for (int y = p.second - 2; y <= p.second + 2; ++y)
            for (int x2 = p.first - 2; x2 <= p.first + 2; ++x2) {
                const auto c = gl.pixel(x2, 319 - y);  // GL counts rows from the bottom
                n += green ? c.g > c.r + 40 && c.g > c.b + 40 : c.r > c.b + 40 && c.r > c.g;
            }
        return n;
    };
    EXPECT_GT(count(-2, -3, false), 0) << "upright: its footprint";
    auto& children = d->group().children;
    auto turn = std::make_unique<CSGRotation>();
    turn->AxisX = 1;
    turn->AngleDeg = 90;
    children.insert(children.end() - 1, std::move(turn));
    EXPECT_GT(count(-2, 0, false), 0) << "the strip's edge on the floor";
    EXPECT_GT(count(-3, 0.5f, false), 0) << "the strip's end";
    EXPECT_EQ(count(-2, -3, false), 0) << "not the footprint";
    EXPECT_EQ(count(-2, 3, false), 0) << "not the footprint";

    // Now z turned up, a precession of 30 degrees, the shape 1 x 1 at x = 4:
    // its farthest corner 4.64 from the axis, the ring 2.32 across.
    children.erase(children.begin() + 1);
    auto up = std::make_unique<CSGRotation>();
    up->AxisX = 1;
    up->AngleDeg = -90;
    children.insert(children.end() - 1, std::move(up));
    auto precession = std::make_unique<CSGAnimZPrecession>();
    precession->DeclinationDeg = 30;
    children.insert(children.end() - 1, std::move(precession));
    wall->width = wall->depth = 1;
    wall->x = 4;
    const float r = 0.5f * std::sqrt(4.5f * 4.5f + 0.25f + 1);
    EXPECT_GT(count(-r, 0, true), 0);
    EXPECT_GT(count(0, r, true), 0);
    EXPECT_GT(count(r * 0.7071f, -r * 0.7071f, true), 0);
    EXPECT_EQ(count(-r - 1.5f, 0, true), 0) << "only the ring";
}

// Select All and the rubber band take decorations and lights as they take
// walls and items (a light inside a decoration goes with its decoration).
TEST_F(DecorationTest, SelectAllAndTheBandTakeDecorationsAndLights) {
    doc.OnNewDocument();
    auto view = plan();
    Item* item = doc.insertItem(1, 1);
    DecorationHandle* d = doc.insertDecoration(3, -4);
    LightHandle* l = doc.insertLight(-2, 5);
    doc.clearSelection();
    view->onCommand(view_command::kSelectAll);
    EXPECT_EQ(doc.selection().nodes(), (std::vector<PlacedNode*>{item, d, l}));
    // A band around the light's mark alone.
    auto p = at(-4, 3);
    auto q = at(0, 7);
    view->onLeftDown(p.first, p.second, kNoModifier);
    view->onMouseMove(q.first, q.second);
    view->onLeftUp(q.first, q.second);
    EXPECT_EQ(doc.selection().nodes(), (std::vector<PlacedNode*>{l}));
}

// A light's colour typed in the form: the step says what changed, and a
// stored value shows with every decimal it has.
TEST_F(DecorationTest, TheFormNamesItsStepAndShowsValuesWhole) {
    open("courtyard.xml");
    LightHandle* light = doc.lights()[0];
    light->light().diffuse[1] = 0.125f;
    light->light().ambient[0] = 0.1f;
    doc.select(light);
    FakeControls controls;
    CSelectionFormView form(doc, controls);
    form.OnInitialUpdate();
    EXPECT_EQ(controls.text(selectionform::kDiffuse + 1), "0.125");
    EXPECT_EQ(controls.text(selectionform::kAmbient), "0.10");
    struct Case {
        std::map<int, std::string> typed;
        const char* step;
    } cases[] = {
        {{{selectionform::kDiffuse, "0.5"}}, "Light colour"},
        {{{selectionform::kDiffuse + 2, "0.25"}, {selectionform::kSpecular, "0.75"}},
         "Light colour"},
        {{{selectionform::kPositionY, "7"}}, "Place"},
        {{{selectionform::kPositionY, "8"}, {selectionform::kAmbient + 1, "0.3"}},
         CSelectionFormView::kApplyStep},
    };
    for (const Case& c : cases) {
        form.Refresh();
        for (const auto& [id, text] : c.typed) controls.setText(id, text);
        form.Apply();
        EXPECT_EQ(doc.history().undoName(), c.step);
    }
}

// Beside each colour's numbers a swatch: it shows the colour, and a colour
// chosen from it goes into red, green and blue (alpha kept) as one step;
// a cancelled choice, or the same colour, changes nothing.
TEST_F(DecorationTest, ALightColourIsChosenFromItsSwatch) {
    open("courtyard.xml");
    LightHandle* light = doc.lights()[0];
    doc.select(light);
    FakeControls controls;
    CSelectionFormView form(doc, controls);
    form.OnInitialUpdate();
    EXPECT_TRUE(controls.enabled(selectionform::kDiffuseColour));
    EXPECT_EQ(controls.text(selectionform::kDiffuseColour), "#ff9966");  // 1, 0.6, 0.4
    EXPECT_EQ(controls.text(selectionform::kAmbientColour), "#261a1a");

    for (const char* same : {"", "#ff9966"}) {
        controls.colourAnswer = *same ? std::optional<std::string>(same) : std::nullopt;
        EXPECT_TRUE(form.Clicked(selectionform::kDiffuseColour));
        EXPECT_FALSE(doc.history().canUndo()) << same;
    }
    EXPECT_EQ(controls.coloursAsked, (std::vector<std::string>{"#ff9966", "#ff9966"}));
    controls.colourAnswer = "#336699";
    form.Clicked(selectionform::kDiffuseColour);
    const CSGLight& l = light->light();
    EXPECT_EQ(l.diffuse[0], float(0x33 / 255.0));
    EXPECT_EQ(l.diffuse[1], float(0x66 / 255.0));
    EXPECT_EQ(l.diffuse[2], float(0x99 / 255.0));
    EXPECT_EQ(l.diffuse[3], 1.0f);
    EXPECT_EQ(controls.text(selectionform::kDiffuseColour), "#336699");
    EXPECT_EQ(doc.history().undoName(), "Light colour");
    doc.undo();
    EXPECT_EQ(doc.levelText(), original);

    // Nothing but a light: no swatch to choose from.
    doc.select(doc.snakeStart);
    form.Refresh();
    EXPECT_FALSE(controls.enabled(selectionform::kDiffuseColour));
    EXPECT_EQ(controls.text(selectionform::kDiffuseColour), "");
}

// What one change does: a single step, whose undo gives back the bytes
// before it and whose redo the bytes after it.
std::string oneStep(CLevelMapDoc& doc, const std::function<void()>& change) {
    const std::string before = doc.levelText();
    const std::string undoneBefore = doc.history().canUndo() ? doc.history().undoName() : "";
    change();
    const std::string after = doc.levelText();
    EXPECT_NE(after, before);
    doc.undo();
    EXPECT_EQ(doc.levelText(), before);
    EXPECT_EQ(doc.history().canUndo() ? doc.history().undoName() : "", undoneBefore);
    doc.redo();
    EXPECT_EQ(doc.levelText(), after);
    return after;
}

// A ring of four pillars turning in a precession, as a designer makes it:
// Insert > Decoration, its animation and static rotation in the form, three
// more shapes with Insert > Shape in Decoration, each shape chosen and given
// its place, size, angle and picture in the form. Every change is one step;
// the file reads back the same, passes the level check, and undoing it all
// gives the empty level's bytes.
TEST_F(DecorationTest, ARingOfPillarsIsBuiltFromTheInterfaceAndSavedPlayable) {
    using namespace selectionform;
    FakeControls controls;
    CSelectionFormView form(doc, controls);
    form.OnInitialUpdate();
    LevelOutline outline(doc);
    // What the form shows, for the node chosen (an undone and redone step
    // leaves nothing selected).
    auto typeIn = [&](std::vector<std::pair<int, const char*>> fields) {
        form.Refresh();
        for (const auto& [id, text] : fields) {
            ASSERT_TRUE(controls.enabled(id)) << id;
            controls.setText(id, text);
        }
        form.Apply();
    };
    const std::string empty = doc.levelText();
    DecorationHandle* ring = nullptr;
    oneStep(doc, [&] { ring = doc.insertDecoration(12, -8); });
    ASSERT_NE(ring, nullptr);
    oneStep(doc, [&] {
        doc.select(ring);
        form.Refresh();
        controls.setCurrentEntry(kAnimation, 2);
        form.Clicked(kAnimation);
    });
    oneStep(doc, [&] {
        doc.select(ring);
        form.Refresh();
        controls.setChecked(kStaticRotation, true);
        form.Clicked(kStaticRotation);
    });
    oneStep(doc, [&] {
        doc.select(ring);
        typeIn({{kPositionY, "2.5"},
                {kRotationAngle, "-90"},
                {kDeclination, "20"},
                {kSpinSpeed, "25"}});
    });
    // Three more shapes: each like the last and beside all the others, the
    // new one chosen; the second and third added with a shape chosen.
    for (int i = 0; i < 3; ++i) {
        oneStep(doc, [&] {
            doc.select(i == 0 ? static_cast<PlacedNode*>(ring) : ring->walls().front());
            auto view = plan();
            ASSERT_TRUE(view->commandState(view_command::kAddShape)->enabled);
            view->onCommand(view_command::kAddShape);
            EXPECT_EQ(doc.selectedNode(), ring->walls().back());
        });
        const std::vector<Wall*> walls = ring->walls();
        ASSERT_EQ(walls.size(), size_t(i + 2));
        const plangeometry::Bounds added = plangeometry::boundsOf(*walls.back());
        for (size_t k = 0; k + 1 < walls.size(); ++k)
            EXPECT_GT(added.minX, plangeometry::boundsOf(*walls[k]).maxX) << "shape " << k;
    }
    // Each pillar chosen in the outliner and placed on the ring.
    host.dialogAnswers.push_back(std::string(COILQUEST_SOURCE_DIR) + "/data/Textures/stone.jpg");
    const char* places[4][3] = {
        {"1.5", "0", "0"}, {"0", "1.5", "-90"}, {"-1.5", "0", "-180"}, {"0", "-1.5", "-270"}};
    for (int i = 0; i < 4; ++i) {
        Wall* pillar = ring->walls()[size_t(i)];
        for (const OutlineRow& r : outline.rows())
            if (r.node == pillar) outline.choose(r);
        ASSERT_EQ(doc.selectedNode(), pillar);
        form.Refresh();
        EXPECT_EQ(controls.text(kKind), "DECORATION_SHAPE");
        EXPECT_FALSE(controls.enabled(kPositionY)) << "a wall has no height of its own";
        oneStep(doc, [&] {
            doc.select(pillar);
            typeIn({{kPositionX, places[i][0]},
                    {kPositionZ, places[i][1]},
                    {kWidth, "0.6"},
                    {kDepth, "0.6"},
                    {kAngle, places[i][2]}});
        });
        if (i == 0)
            oneStep(doc, [&] {
                doc.select(pillar);
                form.Refresh();
                form.Clicked(kChooseTexture);
            });
    }
    // The pillars after the first took its picture as they were added
    // before it had one: the three others get it together.
    oneStep(doc, [&] {
        const std::vector<Wall*> walls = ring->walls();
        std::vector<PlacedNode*> rest(walls.begin() + 1, walls.end());
        doc.setSelection(rest);
        form.Refresh();
        host.dialogAnswers.push_back(std::string(COILQUEST_SOURCE_DIR) +
                                     "/data/Textures/stone.jpg");
        form.Clicked(kChooseTexture);
    });

    const std::string text = doc.levelText();
    const std::string expected =
        "<CSGGroup SaveLightState = \"1\" >\n<CSGTranslation\n"
        "  VX = \"12.000000\" VY = \"2.500000\" VZ = \"-8.000000\" \n/>\n<CSGRotation\n"
        "  AxisX = \"1.000000\" AxisY = \"0.000000\" AxisZ = \"0.000000\" AngleDeg= "
        "\"-90.000000\"\n/>\n<CSGAnimZPrecession\n"
        "  DeclinationDeg = \"20.000000\" AngularSpeedDPS = \"25.000000\" StartAngleDeg= "
        "\"0.000000\"\n/>\n<Wall\n"
        "  CenterX = \"1.500000\" CenterZ = \"0.000000\" Width = \"0.600000\" Depth = "
        "\"0.600000\" OrientationAngle = \"0.000000\" TextureID = \"1\"";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    for (const char* centre : {"CenterX = \"0.000000\" CenterZ = \"1.500000\"",
                               "CenterX = \"-1.500000\" CenterZ = \"0.000000\"",
                               "CenterX = \"0.000000\" CenterZ = \"-1.500000\""})
        EXPECT_NE(text.find(centre), std::string::npos) << centre;
    EXPECT_EQ(doc.textures.textureTable.at(1).refCount, 4);

    // Saved, it reads back as saved and the game's check finds no error.
    const std::string file =
        (std::filesystem::temp_directory_path() / "coilquest_ring.xml").string();
    ASSERT_TRUE(doc.OnSaveDocument(file));
    LevelReader reader;
    ASSERT_TRUE(reader.load(file.c_str()));
    for (const Finding& f : checkLevel(reader, "."))
        EXPECT_NE(f.severity, Finding::Error) << f.message;
    FakeHost otherHost;
    CLevelMapDoc other(otherHost);
    ASSERT_TRUE(other.OnOpenDocument(file));
    EXPECT_EQ(other.levelText(), text);
    ASSERT_EQ(other.decorations().size(), 1u);
    EXPECT_EQ(other.decorations()[0]->walls().size(), 4u);
    std::filesystem::remove(file);

    while (doc.history().canUndo()) doc.undo();
    EXPECT_EQ(doc.levelText(), empty);
    EXPECT_EQ(doc.textures.textureTable[0].refCount, 1);
}

// A shape of a bundled decoration chosen on its own - in the outliner, with
// Alt+click or a double click in the plan - is edited, nudged, duplicated
// and deleted within its decoration; each change one step.
TEST_F(DecorationTest, AShapeChosenWithinADecorationIsEditedOnItsOwn) {
    using namespace selectionform;
    open("desert.xml");
    FakeControls controls;
    CSelectionFormView form(doc, controls);
    form.OnInitialUpdate();
    DecorationHandle* ring = doc.decorations()[2];  // at (12, 2.5, -8), turned -90 about x
    const std::vector<Wall*> pillars = ring->walls();
    ASSERT_EQ(pillars.size(), 6u);

    // In the plan a plain click on the first pillar takes the ring, Alt+click
    // or a double click the pillar; the pillar lies 1.5 along the ring's x.
    auto view = plan();
    const auto p = at(13.5f, -8.75f);
    view->onLeftDown(p.first, p.second, kNoModifier);
    view->onLeftUp(p.first, p.second);
    EXPECT_EQ(doc.selectedNode(), ring);
    for (unsigned modifier : {unsigned(kAltHeld), unsigned(kDoubleClick)}) {
        doc.clearSelection();
        view->onLeftDown(p.first, p.second, modifier);
        view->onLeftUp(p.first, p.second);
        EXPECT_EQ(doc.selectedNode(), pillars[0]) << modifier;
        EXPECT_TRUE(view->wallHandles().empty()) << "sized in the form, not by handles";
    }
    EXPECT_EQ(doc.levelText(), original);

    form.Refresh();
    EXPECT_EQ(controls.text(kKind), "DECORATION_SHAPE");
    EXPECT_EQ(controls.text(kPositionX), "1.50");
    EXPECT_EQ(controls.text(kWidth), "0.60");
    const std::string ringText = "VX = \"12.000000\" VY = \"2.500000\" VZ = \"-8.000000\"";
    auto inRing = [&](const std::string& text, const std::string& what) {
        const size_t ringAt = text.find(ringText), end = text.find("</CSGGroup>", ringAt);
        const size_t found = text.find(what, ringAt);
        return ringAt != std::string::npos && found < end;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* expected;  // in the ring's group afterwards
    };
    const Case cases[] = {
        {"place and size typed",
         [&] {
             controls.setText(kPositionX, "2");
             controls.setText(kDepth, "0.8");
             form.Apply();
         },
         "CenterX = \"2.000000\" CenterZ = \"0.000000\" Width = \"0.600000\" Depth = \"0.800000\""},
        {"nudged", [&] { view->onKey(kKeyDown, kNoModifier); },
         "CenterX = \"1.500000\" CenterZ = \"1.000000\""},
        {"duplicated", [&] { view->onCommand(view_command::kDuplicate); },
         "CenterX = \"2.500000\" CenterZ = \"0.000000\""},
        {"deleted", [&] { view->onCommand(view_command::kDelete); },
         "<CSGAnimZPrecession\n  DeclinationDeg = \"20.000000\" AngularSpeedDPS = "
         "\"-25.000000\" StartAngleDeg= \"0.000000\"\n/>\n<Wall\n  CenterX = \"0.750000\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.select(pillars[0]);
        form.Refresh();
        const std::string changed = oneStep(doc, c.change);
        EXPECT_TRUE(inRing(changed, c.expected)) << changed;
        EXPECT_EQ(ring->walls().size(), c.name == std::string("deleted")      ? 5u
                                        : c.name == std::string("duplicated") ? 7u
                                                                              : 6u);
        doc.undo();
        EXPECT_EQ(doc.levelText(), original);
    }

    // The last shapes deleted take their decoration with them.
    doc.setSelection({pillars.begin(), pillars.end()});
    const std::string gone = oneStep(doc, [&] { doc.deleteSelection(); });
    EXPECT_EQ(gone.find(ringText), std::string::npos);
    EXPECT_EQ(doc.decorations().size(), 2u);
    EXPECT_TRUE(doc.selection().empty());
    doc.undo();
    EXPECT_EQ(doc.levelText(), original);
}

// A metal_maze-style decoration, placed by a matrix, is dragged by its mark.
TEST_F(DecorationTest, ADecorationPlacedByAMatrixIsDraggedByItsMark) {
    open("metal_maze.xml");
    auto view = plan();
    DecorationHandle* d = doc.decorations()[0];
    EXPECT_FLOAT_EQ(d->x, 0);
    EXPECT_FLOAT_EQ(d->z, -8.5f);
    const auto p = at(0, -8.5f), q = at(-3, -6.5f);
    view->onLeftDown(p.first, p.second, kNoModifier);
    EXPECT_EQ(doc.selectedNode(), d);
    view->onMouseMove(q.first, q.second);
    view->onLeftUp(q.first, q.second);
    const Matrix4& m = d->transformation()->matrix;
    EXPECT_FLOAT_EQ(m.at(0, 3), -3);
    EXPECT_FLOAT_EQ(m.at(1, 3), 3.5f);
    EXPECT_FLOAT_EQ(m.at(2, 3), -6.5f);
    EXPECT_FLOAT_EQ(m.at(1, 1), 0.939693f) << "the rest of the matrix stays";
    EXPECT_EQ(doc.history().undoName(), "Move");
    doc.undo();
    EXPECT_EQ(doc.levelText(), original);
}

// Decorations and lights through the clipboard: copied, cut and pasted into
// the same level or another, each paste one step; the pictures of a
// decoration's walls find their slots in the level pasted into.
TEST_F(DecorationTest, DecorationsAndLightsGoThroughTheClipboard) {
    struct Case {
        const char* name;
        const char* level;
        bool light;
        size_t index;
        bool cut;
        const char* expected;  // in the level after the paste
    };
    const Case cases[] = {
        {"ring copied", "desert.xml", false, 2, false,
         "VX = \"13.000000\" VY = \"2.500000\" VZ = \"-8.000000\""},
        {"bar cut", "desert.xml", false, 0, true,
         "VX = \"1.000000\" VY = \"4.000000\" VZ = \"-10.000000\""},
        {"matrix decoration copied", "metal_maze.xml", false, 0, false, "a03=\"1.000000\""},
        {"light copied", "courtyard.xml", true, 1, false, nullptr},
        {"light cut", "stone_hall.xml", true, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.level);
        NodeHandle* h = c.light ? static_cast<NodeHandle*>(doc.lights().at(c.index))
                                : static_cast<NodeHandle*>(doc.decorations().at(c.index));
        const float x = h->nodeX(), z = h->nodeZ();
        doc.select(h);
        ASSERT_TRUE(doc.canCopySelection());
        const std::string text = doc.selectionText();
        ASSERT_TRUE(levelclipboard::isFragment(text)) << text;
        if (c.cut) {
            oneStep(doc, [&] { doc.deleteSelection("Cut"); });
            EXPECT_EQ(doc.history().undoName(), "Cut");
        }
        const std::string before = doc.levelText();
        // The copy is selected, one grid step along x from where it was.
        NodeHandle* copy = nullptr;
        const std::string pasted = oneStep(doc, [&] {
            doc.paste(text, std::nullopt, 1);
            EXPECT_EQ(doc.selection().size(), 1u);
            copy = dynamic_cast<NodeHandle*>(doc.selectedNode());
        });
        if (c.expected) EXPECT_NE(pasted.find(c.expected), std::string::npos) << pasted;
        ASSERT_NE(copy, nullptr);
        doc.select(copy);
        EXPECT_FLOAT_EQ(copy->nodeX(), x + 1);
        EXPECT_FLOAT_EQ(copy->nodeZ(), z);
        // The whole copy is what was copied: copied again, it gives the same
        // text but for its place.
        copy->moveTo(x, z);
        EXPECT_EQ(doc.selectionText(), text);
        copy->moveTo(x + 1, z);
        EXPECT_EQ(doc.levelText(), pasted);
        doc.undo();
        EXPECT_EQ(doc.levelText(), before);
        if (c.cut) doc.undo();
        EXPECT_EQ(doc.levelText(), original);

        // Into a new level: its walls' pictures take slots there.
        FakeHost otherHost;
        CLevelMapDoc other(otherHost);
        ASSERT_TRUE(other.OnNewDocument());
        const std::string empty = other.levelText();
        const auto emptyTable = other.textures.textureTable;
        ASSERT_TRUE(other.paste(text, std::make_pair(3.0f, 2.0f), 1, false));
        auto* there = dynamic_cast<NodeHandle*>(other.selectedNode());
        ASSERT_NE(there, nullptr);
        EXPECT_FLOAT_EQ(there->nodeX(), 3);
        EXPECT_FLOAT_EQ(there->nodeZ(), 2);
        for (const Finding& f : other.checkLevel())
            EXPECT_NE(f.severity, Finding::Error) << f.message;
        if (auto* d = dynamic_cast<DecorationHandle*>(there))
            for (Wall* w : d->walls())
                EXPECT_EQ(other.textures.slotName(w->getTextureID()), doc.textures.slotName(2));
        other.undo();
        EXPECT_EQ(other.levelText(), empty);
        EXPECT_EQ(other.textures.textureTable, emptyTable);
    }
}

// Clipboard text made by hand: a decoration keeps only what a decoration may
// hold, and its place stays within the range a level file holds.
TEST_F(DecorationTest, AHostileDecorationOnTheClipboardIsPastedTamed) {
    const std::string text =
        "<CSGGroup SaveLightState = \"1\" >\n<CSGGroup SaveLightState = \"1\" >\n"
        "<CSGTranslation VX = \"1e30\" VY = \"1\" VZ = \"-5\" />\n"
        "<GameSettingsNode NormalItemsNumber = \"9\" />\n"
        "<LevelGroupNode SaveLightState = \"1\" >\n<Wall Width = \"3\" Depth = \"1\" />\n"
        "</LevelGroupNode>\n<Item ItemTypeID = \"17\" />\n"
        "<Wall CenterX = \"1\" Width = \"2\" Depth = \"1\" TextureID = \"7\" />\n"
        "</CSGGroup>\n</CSGGroup>\n";
    const std::string empty = doc.levelText();
    ASSERT_TRUE(doc.paste(text, std::nullopt, 1));
    ASSERT_EQ(doc.decorations().size(), 1u);
    DecorationHandle* d = doc.decorations()[0];
    ASSERT_EQ(d->group().children.size(), 2u) << doc.levelText();
    EXPECT_FLOAT_EQ(d->translation()->VX, float(limits::kPosition.high));
    ASSERT_EQ(d->walls().size(), 1u);
    EXPECT_EQ(d->walls()[0]->getTextureID(), 0) << "a slot the fragment does not list";
    EXPECT_EQ(doc.level->levelGroup->children.size(), 2u) << "marker and floor only";
    for (const Finding& f : doc.checkLevel()) EXPECT_NE(f.severity, Finding::Error) << f.message;
    doc.undo();
    EXPECT_EQ(doc.levelText(), empty);
}

}  // namespace

namespace {
// The transforms of the first decoration in level text: from its group's
// opening to its first wall.
std::string firstDecorationTransforms(const std::string& text) {
    const size_t group = text.find("<CSGGroup", 1);
    const size_t wall = text.find("<Wall", group);
    return group == std::string::npos || wall == std::string::npos
               ? std::string()
               : text.substr(group, wall - group);
}
}  // namespace

// Each transform of orbit's satellite chosen in the outliner shows its own
// fields in the form; applied as shown it changes nothing, a field typed is
// one step on that transform alone.
TEST_F(DecorationTest, EachTransformOfADecorationIsChosenAndEditedOnItsOwn) {
    using namespace selectionform;
    open("orbit.xml");
    FakeControls controls;
    CSelectionFormView form(doc, controls);
    form.OnInitialUpdate();
    LevelOutline outline(doc);
    struct Case {
        const char* row;
        std::vector<std::pair<int, const char*>> shown;  // fields and their text
        std::vector<int> notOffered;
        int edited;  // 0: none
        const char* typed;
        const char* expected;  // in the saved text afterwards
    };
    const Case cases[] = {
        {"CSGTranslation (0, 6, 0)",
         {{kPositionX, "0.00"}, {kPositionY, "6.00"}, {kPositionZ, "0.00"}},
         {kSpinSpeed, kDeclination, kRotationAngle, kWidth},
         0,
         nullptr,
         nullptr},
        {"CSGAnimRotation (20 degrees a second about 0, 1, 0)",
         {{kSpinAxisY, "1.00"}, {kSpinSpeed, "20.00"}, {kStartAngle, "0.00"}},
         {kPositionX, kDeclination, kRotationAngle},
         0,
         nullptr,
         nullptr},
        {"CSGTranslation (0, 0, -9)",
         {{kPositionX, "0.00"}, {kPositionY, "0.00"}, {kPositionZ, "-9.00"}},
         {kSpinSpeed, kDeclination},
         kPositionZ,
         "-12",
         "<CSGTranslation\n  VX = \"0.000000\" VY = \"0.000000\" VZ = \"-12.000000\""},
        {"CSGAnimZPrecession (declination 25, 60 degrees a second)",
         {{kDeclination, "25.00"}, {kSpinSpeed, "60.00"}, {kStartAngle, "0.00"}},
         {kPositionX, kSpinAxisY, kRotationAngle},
         kSpinSpeed,
         "90",
         "DeclinationDeg = \"25.000000\" AngularSpeedDPS = \"90.000000\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::vector<OutlineRow> rows = outline.rows();
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const OutlineRow& r) { return r.name == c.row; });
        ASSERT_NE(row, rows.end());
        outline.choose(*row);
        auto* chosen = dynamic_cast<TransformHandle*>(doc.selectedNode());
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(&chosen->transform(), row->node);
        form.Refresh();
        EXPECT_EQ(controls.text(kKind), "DECORATION_TRANSFORM");
        for (const auto& [id, text] : c.shown) {
            EXPECT_TRUE(controls.enabled(id)) << id;
            EXPECT_EQ(controls.text(id), text) << id;
        }
        for (int id : c.notOffered) EXPECT_FALSE(controls.enabled(id)) << id;
        EXPECT_FALSE(controls.enabled(kAnimation));
        form.Apply();
        EXPECT_EQ(doc.levelText(), original);
        if (!c.edited) continue;
        const std::string changed = oneStep(doc, [&] {
            controls.setText(c.edited, c.typed);
            form.Apply();
        });
        EXPECT_NE(changed.find(c.expected), std::string::npos) << changed;
        // The decoration's first translation and rotation keep their values.
        EXPECT_NE(changed.find("VX = \"0.000000\" VY = \"6.000000\" VZ = \"0.000000\""),
                  std::string::npos);
        EXPECT_NE(changed.find("AngularSpeedDPS = \"20.000000\""), std::string::npos);
        doc.undo();
        EXPECT_EQ(doc.levelText(), original);
    }
    EXPECT_FALSE(doc.history().canUndo());

    // Delete takes a chosen transform out as one step, but not the only
    // translation that places the decoration.
    auto chooseRow = [&](const char* name) {
        for (const OutlineRow& r : outline.rows())
            if (r.name == name) outline.choose(r);
    };
    chooseRow("CSGTranslation (0, 0, -9)");
    const std::string without = oneStep(doc, [&] { EXPECT_TRUE(doc.deleteSelection()); });
    EXPECT_EQ(without.find("VZ = \"-9.000000\""), std::string::npos);
    EXPECT_TRUE(doc.selection().empty());
    chooseRow("CSGTranslation (0, 6, 0)");
    host.messages.clear();
    EXPECT_FALSE(doc.deleteSelection());
    EXPECT_EQ(doc.levelText(), without);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("only translation"), std::string::npos);
    doc.undo();
    EXPECT_EQ(doc.levelText(), original);
}

// Orbit's satellite made from the menus and the form: Insert > Decoration,
// then Insert > Transform in Decoration > Animated Rotation, Translation and
// Precession, each transform given its values. Every insert is one step; the
// saved level reads back, passes the check, and holds orbit's transforms in
// orbit's order.
TEST_F(DecorationTest, OrbitsSatelliteIsBuiltFromTheInsertMenu) {
    using namespace selectionform;
    FakeControls controls;
    CSelectionFormView form(doc, controls);
    form.OnInitialUpdate();
    auto view = plan();
    auto typeIn = [&](std::vector<std::pair<int, const char*>> fields) {
        form.Refresh();
        for (const auto& [id, text] : fields) {
            ASSERT_TRUE(controls.enabled(id)) << id;
            controls.setText(id, text);
        }
        form.Apply();
    };
    const std::string empty = doc.levelText();
    EXPECT_FALSE(view->commandState(view_command::kInsertTranslation)->enabled);
    DecorationHandle* satellite = doc.insertDecoration(0, 0);
    ASSERT_NE(satellite, nullptr);
    typeIn({{kPositionY, "6"}});
    const struct {
        int command;
        std::vector<std::pair<int, const char*>> fields;
    } steps[] = {
        {view_command::kInsertAnimatedRotation, {{kSpinSpeed, "20"}}},
        {view_command::kInsertTranslation, {{kPositionZ, "-9"}}},
        {view_command::kInsertPrecession, {{kDeclination, "25"}, {kSpinSpeed, "60"}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        ASSERT_TRUE(view->commandState(step.command)->enabled);
        const std::string before = doc.levelText();
        view->onCommand(step.command);
        auto* inserted = dynamic_cast<TransformHandle*>(doc.selectedNode());
        ASSERT_NE(inserted, nullptr);
        EXPECT_EQ(&inserted->decoration(), satellite);
        CSGNode* node = &inserted->transform();
        const std::string after = doc.levelText();
        doc.undo();
        EXPECT_EQ(doc.levelText(), before);
        EXPECT_TRUE(doc.selection().empty());
        doc.redo();
        EXPECT_EQ(doc.levelText(), after);
        doc.select(doc.transformHandleFor(node));
        typeIn(step.fields);
    }
    // A static rotation goes after them too, and is one step of its own.
    const std::string built = doc.levelText();
    const std::string turned =
        oneStep(doc, [&] { view->onCommand(view_command::kInsertRotation); });
    EXPECT_NE(firstDecorationTransforms(turned).find("<CSGAnimZPrecession"), std::string::npos);
    EXPECT_LT(firstDecorationTransforms(turned).find("<CSGAnimZPrecession"),
              firstDecorationTransforms(turned).find("<CSGRotation"));
    doc.undo();
    ASSERT_EQ(doc.levelText(), built);

    const std::string file =
        (std::filesystem::temp_directory_path() / "coilquest_satellite.xml").string();
    ASSERT_TRUE(doc.OnSaveDocument(file));
    LevelReader reader;
    ASSERT_TRUE(reader.load(file.c_str()));
    for (const Finding& f : checkLevel(reader, "."))
        EXPECT_NE(f.severity, Finding::Error) << f.message;
    FakeHost otherHost;
    CLevelMapDoc other(otherHost);
    ASSERT_TRUE(other.OnOpenDocument(file));
    EXPECT_EQ(other.levelText(), built);
    std::filesystem::remove(file);
    const std::string orbit = fileText("../Levels/orbit.xml");
    ASSERT_FALSE(firstDecorationTransforms(orbit).empty());
    EXPECT_EQ(firstDecorationTransforms(built), firstDecorationTransforms(orbit));

    while (doc.history().canUndo()) doc.undo();
    EXPECT_EQ(doc.levelText(), empty);
}
