// The preview: the document's GL textures loaded, shared and deleted in the
// right order, one pair of display lists and one sphere map for all items,
// the fallback picture for a slot without one, the trackball turning the
// level, selection without drags, the popup's animation toggle, and a
// bundled level drawn in both panes.

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "C3DGLView.h"
#include "CEditGLView.h"
#include "ForEachNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "NodeHandle.h"
#include "ViewTestSupport.h"
#include "Wall.h"

namespace {

const std::string kFallback = DocumentTextures::kFallbackName;
const std::string kRed = "../data/Textures/red.png";
const std::string kBlue = "../data/Textures/blue.png";

std::vector<unsigned char> frame(int width, int height) {
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The colour of the first texel of a texture.
OffscreenContext::Rgba texel(GLuint texture) {
    std::vector<unsigned char> pixels(4 * 4 * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

class PreviewTest : public ViewTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ScratchGameFolder::picture(kFallback, 255, 0, 255));
        ASSERT_TRUE(ScratchGameFolder::picture(C3DGLView::kItemSphereMapFile, 0, 255, 255));
        ASSERT_TRUE(ScratchGameFolder::picture(kRed, 255, 0, 0));
        ASSERT_TRUE(ScratchGameFolder::picture(kBlue, 0, 0, 255));
        ViewTest::SetUp();
        preview = std::make_unique<C3DGLView>(doc);
        preview->onSize(320, 320);
        preview->initialUpdate();
    }
    // The preview's GL texture of a slot.
    GLuint id(int slot) const { return preview->textureName(slot); }
    // A level whose floor is on slot 1, the file's first texture `name`.
    void openLevelWithFloorTexture(const std::string& name) {
        const std::string path = "floor_texture.xml";
        std::ofstream(path) << "<CSGGroup SaveLightState = \"1\" >\n"
                               "<GameSettingsNode NormalItemsNumber = \"1\" />\n"
                               "<TexturesNode NumTextures = \"1\" 1 = \""
                            << name
                            << "\" />\n"
                               "<LevelGroupNode SaveLightState = \"1\" >\n"
                               "<LevelFloor Width = \"20\" Heigth = \"16\" TextureID = \"1\" "
                               "TexScaleX = \"1\" TexScaleY = \"1\" />\n"
                               "</LevelGroupNode>\n</CSGGroup>\n";
        ASSERT_TRUE(doc.OnOpenDocument(path));
    }
    // A point of the floor in front of the start marker, in the frame.
    OffscreenContext::Rgba floorPixel() { return gl.pixel(160, 60); }

    std::unique_ptr<C3DGLView> preview;
};

TEST_F(PreviewTest, FreedSlotIsDeletedBeforeItIsLoadedAgain) {
    LevelFloor* floor = doc.level->floor;
    ASSERT_TRUE(doc.assignTexture(floor, kRed));
    preview->draw();
    ASSERT_EQ(floor->getTextureID(), 1);
    EXPECT_TRUE(glIsTexture(id(1)));
    EXPECT_EQ(floor->getTextureName(), id(1));
    // The floor was slot 1's only user: slot 1 is freed and takes the new
    // picture; the preview sees another name in the slot at its next frame.
    EXPECT_FALSE(preview->texturesDirty());
    ASSERT_TRUE(doc.assignTexture(floor, kBlue));
    ASSERT_EQ(floor->getTextureID(), 1);
    EXPECT_TRUE(preview->texturesDirty());
    preview->draw();
    ASSERT_TRUE(glIsTexture(id(1)));
    const auto blue = texel(id(1));
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);
    EXPECT_EQ(floor->getTextureName(), id(1));
    EXPECT_FALSE(preview->texturesDirty());
    // Undo: the red picture again, in the same slot.
    doc.undo();
    preview->draw();
    EXPECT_EQ(texel(id(1)).r, 255);
    EXPECT_EQ(floor->getTextureName(), id(1));
}

TEST_F(PreviewTest, DeletedWallsTextureGoesWithItsName) {
    auto* wall = static_cast<Wall*>(
        doc.level->levelGroup->append(std::make_unique<Wall>(0.0f, 4.0f, 4.0f, 2.0f)));
    doc.wallCreated(wall);
    ASSERT_TRUE(doc.assignTexture(wall, kRed));
    preview->draw();
    const GLuint red = id(1);
    ASSERT_TRUE(glIsTexture(red));
    doc.select(wall);
    ASSERT_TRUE(doc.deleteSelection());
    preview->draw();
    EXPECT_FALSE(glIsTexture(red));
    // The freed slot shows slot 0's picture, as any slot without a file:
    // no stale name is left to be deleted again.
    EXPECT_TRUE(glIsTexture(id(0)));
    EXPECT_EQ(id(1), id(0));
}

TEST_F(PreviewTest, SlotWithoutAPictureShowsSlot0sAndFreeingItKeepsSlot0) {
    for (const std::string name : {"../data/Textures/missing.png", ""}) {
        SCOPED_TRACE("slot 1 named \"" + name + "\"");
        openLevelWithFloorTexture(name);
        preview->draw();
        LevelFloor* floor = doc.level->floor;
        ASSERT_TRUE(glIsTexture(id(0)));
        EXPECT_EQ(id(1), id(0));
        EXPECT_EQ(floor->getTextureName(), id(0));
        const auto magenta = floorPixel();
        EXPECT_GT(magenta.r, 2 * magenta.g + 20);
        EXPECT_GT(magenta.b, 2 * magenta.g + 20);

        ASSERT_TRUE(doc.assignTexture(floor, kRed));  // slot 1 freed and reused
        preview->draw();
        EXPECT_TRUE(glIsTexture(id(0)));
        EXPECT_EQ(texel(id(0)).b, 255);
        EXPECT_NE(id(1), id(0));
        const auto red = floorPixel();
        EXPECT_GT(red.r, 2 * red.b + 20);
    }
}

TEST_F(PreviewTest, ItemsShareOneListPairAndSphereMapAcrossLevels) {
    for (float x : {-4.0f, 0.0f, 4.0f}) doc.insertItem(x, 3);
    preview->draw();
    const ItemLists lists = preview->itemLists();
    ASSERT_TRUE(lists.ready());
    ASSERT_TRUE(glIsTexture(preview->itemSphereTexture()));
    EXPECT_NE(preview->itemSphereTexture(), id(0));
    EXPECT_EQ(texel(preview->itemSphereTexture()).r, 0);  // the sphere map's own picture
    int items = 0;
    forEachNodeOf<Item>(*doc.level->levelGroup, [&](Item& item) {
        ++items;
        EXPECT_EQ(item.cubeList, lists.cube);
        EXPECT_EQ(item.sphereList, lists.sphere);
        EXPECT_EQ(item.smallSphereList, lists.smallSphere);
        EXPECT_EQ(item.sphereMapTexture, preview->itemSphereTexture());
        EXPECT_FALSE(item.needsLists);
    });
    EXPECT_EQ(items, 3);

    ASSERT_TRUE(doc.OnNewDocument());
    Item* item = doc.insertItem(1, 1);
    preview->draw();
    EXPECT_EQ(item->cubeList, lists.cube);
    EXPECT_EQ(item->sphereList, lists.sphere);
    EXPECT_EQ(item->smallSphereList, lists.smallSphere);
}

TEST_F(PreviewTest, DestroyingThePreviewReleasesEveryGLObject) {
    doc.insertItem(2, 2);
    ASSERT_TRUE(doc.assignTexture(doc.level->floor, kRed));
    preview->draw();
    const std::vector<GLuint> textures = {id(0), id(1), preview->itemSphereTexture()};
    const ItemLists& held = preview->itemLists();
    const std::vector<GLuint> lists = {held.sphere, held.cube, held.smallSphere};
    for (GLuint t : textures) ASSERT_TRUE(glIsTexture(t));
    for (GLuint l : lists) ASSERT_TRUE(glIsList(l));
    preview.reset();
    for (GLuint t : textures) EXPECT_FALSE(glIsTexture(t));
    for (GLuint l : lists) EXPECT_FALSE(glIsList(l));
}

TEST_F(PreviewTest, ShiftDragTurnsTheLevel) {
    preview->draw();
    const auto before = frame(320, 320);
    preview->onLeftDown(160, 160, kShiftHeld);
    EXPECT_TRUE(preview->rotating());
    EXPECT_TRUE(host.captured[EditorPane::Preview]);
    preview->onMouseMove(240, 160);
    preview->onMouseMove(319, 160);
    preview->onLeftUp(319, 160);
    EXPECT_FALSE(preview->rotating());
    EXPECT_FALSE(host.captured[EditorPane::Preview]);
    // A turn about the vertical axis.
    const Quaternion q = preview->trackball().curQuat;
    EXPECT_GT(std::fabs(q.y), 0.3f);
    EXPECT_NEAR(q.x, 0, 1e-4);
    EXPECT_NEAR(q.z, 0, 1e-4);
    preview->draw();
    const auto after = frame(320, 320);
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        if (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2])
            ++changed;
    EXPECT_GT(changed, before.size() / 4 / 10);
    EXPECT_EQ(doc.history().undoName(), "");
}

TEST_F(PreviewTest, ClickSelectsButNeverDrags) {
    auto* wall = static_cast<Wall*>(
        doc.level->levelGroup->append(std::make_unique<Wall>(0.0f, 4.0f, 4.0f, 2.0f)));
    doc.wallCreated(wall);
    preview->draw();
    GLdouble modelview[16], projection[16], x, y, z;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(0, 1, 4, modelview, projection, viewport, &x, &y, &z);
    const int px = int(std::lround(x)), py = int(std::lround(320 - y));

    preview->onLeftDown(px, py, kNoModifier);
    EXPECT_EQ(doc.selectedNode(), wall);
    EXPECT_EQ(host.status(), "Path of picked object = 0 -> 2 -> ");
    preview->onLeftUp(px, py);
    preview->onLeftDown(px, py, kNoModifier);
    preview->onMouseMove(px + 40, py + 40);
    preview->onLeftUp(px + 40, py + 40);
    EXPECT_EQ(wall->x, 0);
    EXPECT_EQ(wall->z, 4);
    EXPECT_EQ(doc.history().undoName(), "Create Wall");
}

// A selected wall keeps its picture (under a light tint) and a selected
// floor its colour; lines around them say they are selected.
TEST_F(PreviewTest, SelectionShowsWithoutHidingThePicture) {
    auto* wall = static_cast<Wall*>(
        doc.level->levelGroup->append(std::make_unique<Wall>(0.0f, -2.0f, 6.0f, 3.0f)));
    doc.wallCreated(wall);
    ASSERT_TRUE(doc.assignTexture(wall, kBlue));
    ASSERT_TRUE(doc.assignTexture(doc.level->floor, kRed));
    auto frameOf = [&](std::initializer_list<PlacedNode*> selected) {
        doc.setSelection(selected);
        preview->draw();
        return frame(320, 320);
    };
    auto pixelAt = [](const std::vector<unsigned char>& f, int x, int y) {
        const size_t i = (size_t(y) * 320 + size_t(x)) * 4;
        return OffscreenContext::Rgba{f[i], f[i + 1], f[i + 2], f[i + 3]};
    };
    // Where the wall's top and the floor show, in the frame.
    GLdouble modelview[16], projection[16], x, y, z;
    GLint viewport[4];
    preview->draw();
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(0, 1, -2, modelview, projection, viewport, &x, &y, &z);
    const int wx = int(std::lround(x)), wy = int(std::lround(y));
    const auto none = frameOf({});
    const auto wallSelected = frameOf({wall});
    const auto floorSelected = frameOf({doc.level->floor});
    const auto top = pixelAt(wallSelected, wx, wy), plain = pixelAt(none, wx, wy);
    EXPECT_GT(top.b, 2 * top.r) << "the wall's blue picture still shows";
    EXPECT_GT(top.b, 100);
    EXPECT_LE(top.b, plain.b);
    // The outlines' own colour, unlit: (1, 0.15, 0.15).
    auto isOutline = [](const unsigned char* p) {
        return p[0] > 240 && std::abs(p[1] - 38) <= 4 && std::abs(p[2] - 38) <= 4;
    };
    // The floor is not coloured: everywhere but on its edge lines the frame is as before.
    size_t changed = 0, outline = 0;
    for (size_t i = 0; i < none.size(); i += 4) {
        const bool differs = none[i] != floorSelected[i] || none[i + 1] != floorSelected[i + 1] ||
                             none[i + 2] != floorSelected[i + 2];
        changed += differs;
        outline += differs && isOutline(&floorSelected[i]);
    }
    EXPECT_GT(outline, 100u) << "the floor's edge is outlined";
    EXPECT_LT(changed, none.size() / 4 / 20) << "only the outline changed";
    // The wall's outline, in the same red, around it.
    size_t wallOutline = 0;
    for (size_t i = 0; i < none.size(); i += 4)
        wallOutline += isOutline(&wallSelected[i]) && !isOutline(&none[i]);
    EXPECT_GT(wallOutline, 50u);
}

TEST_F(PreviewTest, RightButtonAsksForThePopupThatTogglesAnimation) {
    EXPECT_TRUE(preview->onRightDown(10, 10));
    ASSERT_EQ(preview->popupMenu().size(), 1u);
    EXPECT_EQ(preview->popupMenu()[0].label, "&Toggle Animation");
    EXPECT_EQ(preview->popupMenu()[0].command, view_command::kToggleAnimation);
    const bool animate = doc.animate;
    EXPECT_TRUE(preview->onCommand(view_command::kToggleAnimation));
    EXPECT_NE(doc.animate, animate);
    preview->toggleAnimation();
    EXPECT_EQ(doc.animate, animate);
}

// A bundled level in both panes at 800 x 480, saved for a look.
class BundledLevelTest : public ViewTest {
protected:
    BundledLevelTest() : ViewTest(800, 480) {}
    void SetUp() override {
        std::filesystem::current_path(std::string(COILQUEST_SOURCE_DIR) + "/bin");
        ViewTest::SetUp();
    }
};

TEST_F(BundledLevelTest, DesertInPlanAndPreview) {
    ASSERT_TRUE(doc.OnOpenDocument("../Levels/desert.xml"));
    const std::string out = ::testing::TempDir();
    auto count = [](const std::vector<unsigned char>& pixels, auto&& wanted) {
        size_t n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) n += wanted(&pixels[i]) ? 1 : 0;
        return n;
    };
    {
        CEditGLView plan(doc);
        plan.onSize(800, 480);
        plan.draw();
        ASSERT_TRUE(gl.savePPM(out + "coilquest_plan.ppm"));
        const auto pixels = frame(800, 480);
        // Walls outlined in their plan colour (0.5, 0.4, 0.2).
        EXPECT_GT(count(pixels,
                        [](const unsigned char* p) {
                            return std::abs(p[0] - 128) <= 2 && std::abs(p[1] - 102) <= 2 &&
                                   std::abs(p[2] - 51) <= 2;
                        }),
                  200u);
    }
    C3DGLView preview(doc);
    preview.onSize(800, 480);
    preview.initialUpdate();
    preview.draw();
    ASSERT_TRUE(gl.savePPM(out + "coilquest_preview.ppm"));
    std::printf("frames saved: %scoilquest_plan.ppm, %scoilquest_preview.ppm\n", out.c_str(),
                out.c_str());
    const auto pixels = frame(800, 480);
    // Textured and lit: many colours; the sky box covers what the field leaves.
    std::set<unsigned> colours;
    for (size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 1000u);
    EXPECT_GT(count(pixels, [](const unsigned char* p) { return p[0] + p[1] + p[2] > 30; }),
              pixels.size() / 4 * 99 / 100);
    for (int slot = 1; slot <= 2; ++slot) {
        EXPECT_TRUE(glIsTexture(preview.textureName(slot)));
        EXPECT_NE(preview.textureName(slot), preview.textureName(0));
    }
}

// A selected decoration, one of its shapes or a light is outlined where the
// preview draws it: desert's right ring stands far back on the right, so a
// shape's box drawn in the ring's own coordinates (near the field's middle)
// would be in the wrong place.
TEST_F(BundledLevelTest, SelectedDecorationsShapesAndLightsAreOutlinedWhereTheyAre) {
    auto isOutline = [](const unsigned char* p) {
        return p[0] > 240 && std::abs(p[1] - 38) <= 4 && std::abs(p[2] - 38) <= 4;
    };
    struct Outline {
        size_t pixels = 0;
        double x = 0, y = 0;  // their middle, as parts of the frame from the bottom left
    };
    C3DGLView preview(doc);
    preview.onSize(800, 480);
    preview.initialUpdate();
    auto outlineOf = [&](PlacedNode* node) {
        doc.clearSelection();
        preview.draw();
        const auto none = frame(800, 480);
        doc.select(node);
        preview.draw();
        const auto selected = frame(800, 480);
        Outline o;
        for (size_t i = 0; i < none.size(); i += 4)
            if (isOutline(&selected[i]) && !isOutline(&none[i])) {
                ++o.pixels;
                o.x += double(i / 4 % 800) / 800;
                o.y += double(i / 4 / 800) / 480;
            }
        if (o.pixels) o.x /= double(o.pixels), o.y /= double(o.pixels);
        return o;
    };
    ASSERT_TRUE(doc.OnOpenDocument("../Levels/desert.xml"));
    DecorationHandle* ring = doc.decorations()[2];
    const Outline pillar = outlineOf(ring->walls()[0]);
    const Outline whole = outlineOf(ring);
    EXPECT_GT(pillar.pixels, 20u);
    EXPECT_GT(whole.pixels, 3 * pillar.pixels) << "six pillars against one";
    for (const Outline& o : {pillar, whole}) {
        // The field's middle shows at about (0.5, 0.5), the ring at (0.7, 0.7).
        EXPECT_GT(o.x, 0.65) << "on the right";
        EXPECT_GT(o.y, 0.6) << "far back";
    }
    ASSERT_TRUE(doc.OnOpenDocument("../Levels/courtyard.xml"));
    LightHandle* light = doc.lights()[0];
    EXPECT_GT(outlineOf(light).pixels, 20u);
}

}  // namespace
