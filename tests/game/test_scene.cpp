// The scene: the GL side of the game's level (textures, item lists, the
// snake's skin) and the frame it draws, in an offscreen GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CICubeMapNode.h"
#include "Camera.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "OffscreenGL.h"
#include "SnakeNode.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace {
// Checks the scene against a real GL context while the game itself loads and steps levels without
// making textures. The link between them is scene.prepare, which notices a changed level, uploads
// its images, frees the previous level's textures and hands GL names to the floor, walls, items
// and snake. It has to run after a load before those names are valid, and again after endGame to
// let the textures go. The context is declared before the scene so that it exists first, and
// TearDown destroys the scene early, after which the scene reference must not be used.
class SceneTest : public GameTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test issues GL calls
        // without a context.
        ASSERT_TRUE(context.ok());
        GameTest::SetUp();
    }
    void TearDown() override {
        GameTest::TearDown();
        ownedScene.reset();  // while the context is current
    }
    OffscreenContext context{64, 64};
    std::unique_ptr<GameScene> ownedScene = std::make_unique<GameScene>();
    GameScene& scene = *ownedScene;
};
}  // namespace

TEST_F(SceneTest, LevelTexturesAndFallback) {
    tree->write("../data/red.tga", tgaImage(255, 0, 0));
    LevelFixture fixture;
    // Slots count from 1 in this order: slot 1 is the red image just written, slot 2 a file that
    // does not exist.
    fixture.textures = {"../data/red.tga", "../data/missing.tga"};
    fixture.floorTexture = 1;
    // The last argument is the texture slot. The four walls cover a missing image, no texture, a
    // slot past the end and a negative one.
    fixture.wall(5, 5, 1, 1, 0, 2)
        .wall(-5, 5, 1, 1, 0, 0)
        .wall(5, -5, 1, 1, 0, 7)
        .wall(-5, -5, 1, 1, 0, -1);
    startTraining(fixture);
    // Loading alone makes no texture: the scene prepares the level.
    EXPECT_EQ(game->levelReader->texturesNode->textures.size(), 2u);
    EXPECT_EQ(game->levelReader->floor->getTextureName(), 0u);
    scene.prepare(*game);
    const GLuint fallback = scene.textures.fallback();
    ASSERT_TRUE(glIsTexture(fallback));
    // A missing image still takes up its slot, so the slots after it keep their numbers.
    ASSERT_EQ(scene.textures.levelSize(), 2u);
    EXPECT_TRUE(glIsTexture(scene.textures.texture(1)));
    EXPECT_NE(scene.textures.texture(1), fallback);
    EXPECT_EQ(scene.textures.texture(2), fallback);  // the image is missing
    EXPECT_EQ(game->levelReader->floor->getTextureName(), scene.textures.texture(1));
    std::vector<GLuint> wallTextures;
    for (const auto& child : game->levelReader->levelGroup->children)
        if (auto* wall = dynamic_cast<Wall*>(child.get())) {
            wallTextures.push_back(wall->getTextureName());
            EXPECT_FALSE(wall->getNeedsRebind());
        }
    // Slots 2 (missing image), 0 (none) and outside the table show the fallback.
    EXPECT_EQ(wallTextures, std::vector<GLuint>(4, fallback));
    // The loaded images are dropped once the scene has made its textures from them.
    EXPECT_TRUE(game->levelReader->texturesNode->textures.empty());
    EXPECT_TRUE(glIsTexture(scene.itemTexture));

    // Another level frees this one's textures but keeps the shared item resources.
    const GLuint red = scene.textures.texture(1);
    // Names are copied before the next prepare, because afterwards the scene's table describes the
    // new level.
    const GLuint itemTexture = scene.itemTexture;
    const ItemLists lists = scene.itemLists;
    tree->write("../Levels/plain.xml", LevelFixture().text());
    ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/plain.xml").c_str()));
    // Loading touches only the game's side. GL textures are freed in prepare, where the scene is
    // at work.
    EXPECT_TRUE(glIsTexture(red));  // until the scene sees the new level
    scene.prepare(*game);
    EXPECT_FALSE(glIsTexture(red));
    EXPECT_EQ(scene.itemTexture, itemTexture);
    EXPECT_TRUE(glIsTexture(itemTexture));
    EXPECT_TRUE(glIsTexture(fallback));
    EXPECT_EQ(scene.itemLists.sphere, lists.sphere);
    EXPECT_EQ(scene.itemLists.cube, lists.cube);
    EXPECT_EQ(scene.itemLists.smallSphere, lists.smallSphere);
    // Items are made anew with each level, so the shared lists have to be handed out again.
    EXPECT_EQ(normalItems().front()->sphereList, lists.sphere);

    // Once the game has no level, the scene keeps no level texture.
    ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/training.xml").c_str()));
    scene.prepare(*game);
    const GLuint redAgain = scene.textures.texture(1);
    ASSERT_TRUE(glIsTexture(redAgain));
    game->endGame();
    // Prepare must also be called when there is no level, since this is the call that frees the
    // last one's textures.
    scene.prepare(*game);
    EXPECT_FALSE(glIsTexture(redAgain));
    EXPECT_EQ(scene.textures.levelSize(), 0u);
    EXPECT_TRUE(glIsTexture(fallback));
}

TEST_F(SceneTest, MissingItemImageUsesFallback) {
    // Removed before the scene first asks for the item image; a texture already made from it would
    // hide the loss.
    std::remove(TextureTable::kItemSphereMapFile);
    startTraining(LevelFixture());
    scene.prepare(*game);
    EXPECT_EQ(scene.itemTexture, scene.textures.fallback());
    EXPECT_EQ(normalItems().front()->sphereMapTexture, scene.textures.fallback());
}

TEST_F(SceneTest, EveryItemSharesOneSetOfListsAndTheSnakeWearsItsSkin) {
    LevelFixture fixture;
    fixture.normalItems = 3;
    fixture.item(ITEM_NO_GROWTH, 5, 5).item(ITEM_LIFE_EXTRA, -5, 5);
    // Neither number was made by GL. The test only follows them from the scene to the snake.
    scene.snakeSkinTexture = 41;  // names only handed on
    scene.snakeHeadTexture = 42;
    startTraining(fixture);
    scene.prepare(*game);
    ASSERT_TRUE(scene.itemLists.ready());
    int items = 0;
    // The field also holds children that are not items, so the cast picks them out. The count, 3
    // normal items and 2 special ones, keeps the loop from passing without having checked any.
    for (const auto& child : field().children)
        if (auto* item = dynamic_cast<Item*>(child.get())) {
            ++items;
            EXPECT_EQ(item->sphereList, scene.itemLists.sphere);
            EXPECT_EQ(item->cubeList, scene.itemLists.cube);
            EXPECT_EQ(item->smallSphereList, scene.itemLists.smallSphere);
            EXPECT_EQ(item->sphereMapTexture, scene.itemTexture);
            EXPECT_FALSE(item->needsLists);
        }
    EXPECT_EQ(items, 5);
    EXPECT_EQ(snake().skinTexture, 41u);
    EXPECT_EQ(snake().headTexture, 42u);
    scene.snakeSkinTexture = scene.snakeHeadTexture = 0;  // not the scene's to delete
}

TEST_F(SceneTest, RenderViewDrawsHudLastWithoutClipPlanes) {
    startTraining(LevelFixture());
    scene.prepare(*game);
    int huds = 0;
    // Stands in for the HUD and runs inside renderView. A clip plane still enabled at this point
    // would cut off parts of the HUD.
    scene.drawHud = [&](const Game& drawn) {
        ++huds;
        EXPECT_EQ(&drawn, game.get());
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    };
    for (int i = 0; i < 3; ++i) {
        game->gameStep(16);
        scene.renderView(*game);
    }
    EXPECT_EQ(huds, 3);
    // GL holds an error until it is read, so this single query can still report one raised while
    // preparing or in any of the three frames.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneTest, YawTurnsTheFreeViewOnlyInRelativeInput) {
    Camera camera;
    camera.position = {0, 10, 10};
    camera.lookAt({0, 0, 0});
    // Starts from the identity each time, so that a result depends only on the arguments and equal
    // views give exactly equal matrices.
    auto matrixFor = [&](float pitch, float yaw, bool relative) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        applyFreeCamera(camera, pitch, yaw, relative);
        std::vector<float> m(16);
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    };
    const std::vector<float> plain = matrixFor(0, 0, false);
    // With absolute input a yaw of 30 must leave the view untouched, whereas pitch, checked last,
    // works there too.
    EXPECT_EQ(matrixFor(0, 30, false), plain);
    EXPECT_NE(matrixFor(0, 30, true), plain);
    EXPECT_NE(matrixFor(10, 0, false), plain);
}

// A sky before the field is drawn behind it; one after it draws in place.
TEST_F(SceneTest, SkyBeforeTheFieldIsDrawnBehindIt) {
    makeGame();
    const std::string sky = "<CICubeMapNode TextureBaseName = \"../data/sky.tga\" />\n";
    const std::string plain = LevelFixture().text();
    const size_t field = plain.find("<LevelGroupNode");
    // Stops here if the tag is not found, as substr would throw for a position past the end of the
    // text.
    ASSERT_NE(field, std::string::npos);
    const struct {
        const char* where;
        std::string text;
        bool behind;
    } cases[] = {
        {"before the field", plain.substr(0, field) + sky + plain.substr(field), true},
        {"after the field", plain.substr(0, plain.rfind("</CSGGroup>")) + sky + "</CSGGroup>\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        tree->write("../Levels/sky.xml", c.text);
        ASSERT_TRUE(game->loadLevelFile(tree->path("../Levels/sky.xml").c_str()));
        ASSERT_NE(game->levelReader->cubeMap, nullptr);
        scene.prepare(*game);
        // The order of the nodes in the level file alone decides this; the sky's own text is the
        // same in both cases.
        EXPECT_EQ(game->levelReader->cubeMap->drawnBehind, c.behind);
    }
}
