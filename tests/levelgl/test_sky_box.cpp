// The sky box: face file names, loading the six faces, and a box that turns
// with the camera but neither moves nor grows with it.

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "CICubeMapNode.h"
#include "Item.h"
#include "LevelGLHelpers.h"
#include "LevelGroupNode.h"
#include "PictureFiles.h"
#include "Wall.h"

namespace {

TEST(SkyBoxFaceNames, SuffixGoesBeforeTheExtension) {
    const struct {
        const char* base;
        const char* negx;
        const char* posz;
    } cases[] = {
        {"../data/CubeMaps/Special/default.png", "../data/CubeMaps/Special/default_negx.png",
         "../data/CubeMaps/Special/default_posz.png"},
        {"sky.night.tga", "sky.night_negx.tga", "sky.night_posz.tga"},
        {"plain", "plain_negx", "plain_posz"},
        // A dot in a folder's name is not an extension.
        {"dir.d/face", "dir.d/face_negx", "dir.d/face_posz"},
        {"../data/sky", "../data/sky_negx", "../data/sky_posz"},
        {"..\\data\\sky", "..\\data\\sky_negx", "..\\data\\sky_posz"},
        {"trailing.", "trailing_negx.", "trailing_posz."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        CICubeMapNode node;
        node.TextureBaseName = c.base;
        EXPECT_EQ(node.faceFileName(0), c.negx);
        EXPECT_EQ(node.faceFileName(5), c.posz);
    }
    CICubeMapNode node;
    node.TextureBaseName = "a.b.jpg";
    const char* expected[6] = {"a.b_negx.jpg", "a.b_posx.jpg", "a.b_negy.jpg",
                               "a.b_posy.jpg", "a.b_negz.jpg", "a.b_posz.jpg"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(node.faceFileName(i), expected[i]) << "face " << i;
}

enum Face { NEGX, POSX, NEGY, POSY, NEGZ, POSZ };

// Face colours of two image sets, indexed like the suffixes.
const unsigned char kFaces[2][6][3] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}},
    {{128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 0}, {0, 128, 128}, {128, 0, 128}},
};

Colour faceColour(int set, Face f) {
    return {kFaces[set][f][0] / 255.0f, kFaces[set][f][1] / 255.0f, kFaces[set][f][2] / 255.0f};
}

class SkyBoxTest : public OffscreenGLTest {
protected:
    void SetUp() override {
        OffscreenGLTest::SetUp();
        ASSERT_TRUE(dir_.ok());
        const char* sets[2] = {"/sky.tga", "/dusk.tga"};
        for (int s = 0; s < 2; ++s) {
            CICubeMapNode namer;
            namer.TextureBaseName = dir_.path() + sets[s];
            for (int i = 0; i < 6; ++i) {
                const unsigned char* c = kFaces[s][i];
                ASSERT_TRUE(writeTga(namer.faceFileName(i), 4, 4, [c](int, int) {
                    return Rgba8{c[0], c[1], c[2], 255};
                }));
            }
        }
        glMatrixMode(GL_PROJECTION);
        // Wide enough to see the side faces at the edges; the far plane lies
        // just beyond the faces, so a box that grew with the camera would be cut.
        gluPerspective(120, 1, 0.1, 1.5);
        glMatrixMode(GL_MODELVIEW);
    }
    std::string base(int set) const { return dir_ / (set == 0 ? "sky.tga" : "dusk.tga"); }

    std::vector<unsigned> drawWith(CICubeMapNode& sky, const std::function<void()>& camera) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        camera();
        sky.render(0);
        return framePixels(gl());
    }

    ScratchFolder dir_{"coilquest_sky"};
};

TEST_F(SkyBoxTest, FacesLieOnTheirSidesOfTheView) {
    CICubeMapNode sky;
    sky.TextureBaseName = base(0);
    const struct {
        const char* camera;
        std::function<void()> turn;
        int x, y;
        Face face;
    } cases[] = {
        {"ahead", [] {}, 64, 64, POSZ},
        {"left", [] {}, 3, 64, NEGX},
        {"right", [] {}, 124, 64, POSX},
        {"below", [] {}, 64, 3, NEGY},
        {"above", [] {}, 64, 124, POSY},
        {"turned round", [] { glRotatef(180, 0, 1, 0); }, 64, 64, NEGZ},
        {"turned a quarter to the left", [] { glRotatef(-90, 0, 1, 0); }, 64, 64, NEGX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        drawWith(sky, c.turn);
        EXPECT_TRUE(pixelIs(gl().pixel(c.x, c.y), faceColour(0, c.face)))
            << describe(gl().pixel(c.x, c.y));
    }
    EXPECT_FALSE(sky.needsLoad);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SkyBoxTest, SideFacesUprightInAnImageViewerAreUprightInTheSky) {
    // Every side face is blue above and green below as an image viewer shows
    // the file; the top and bottom faces are grey.
    const Rgba8 blue{40, 80, 220, 255}, green{30, 160, 40, 255}, grey{128, 128, 128, 255};
    CICubeMapNode sky;
    sky.TextureBaseName = dir_ / "upright.tga";
    for (int i = 0; i < 6; ++i) {
        const bool side = i != NEGY && i != POSY;
        ASSERT_TRUE(writeTga(sky.faceFileName(i), 8, 8, [&](int, int yFromTop) {
            return !side ? grey : yFromTop < 4 ? blue : green;
        }));
    }
    const Colour upper{40 / 255.0f, 80 / 255.0f, 220 / 255.0f};
    const Colour lower{30 / 255.0f, 160 / 255.0f, 40 / 255.0f};
    // The camera looks at the horizon, the middle row of the frame; each
    // side face spans rows 27 to 101 there.
    const struct {
        const char* face;
        float turn;  // degrees about y
    } cases[] = {{"_posz", 0}, {"_posx", 90}, {"_negz", 180}, {"_negx", -90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        drawWith(sky, [&] { glRotatef(c.turn, 0, 1, 0); });
        for (int x : {40, 64, 88}) {
            EXPECT_TRUE(pixelIs(gl().pixel(x, 90), upper))
                << x << ": " << describe(gl().pixel(x, 90));
            EXPECT_TRUE(pixelIs(gl().pixel(x, 38), lower))
                << x << ": " << describe(gl().pixel(x, 38));
        }
    }
}

// A face of one colour is drawn as that colour; a face that differs in a
// single texel is still drawn from its picture, that texel included.
TEST_F(SkyBoxTest, OneColourFacesAreFlatAndAnyOtherFaceKeepsItsPicture) {
    const Rgba8 red{200, 30, 30, 255}, green{20, 220, 40, 255};
    CICubeMapNode sky;
    sky.TextureBaseName = dir_ / "speck.tga";
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(writeTga(sky.faceFileName(i), 8, 8, [&](int x, int y) {
            return i == POSZ && x == 5 && y == 6 ? green : red;
        }));
    drawWith(sky, [] {});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sky.faceIsFlat[i], i != POSZ) << "face " << i;
    EXPECT_EQ(sky.flatColour[NEGY][0], 200);
    EXPECT_EQ(sky.flatColour[NEGY][1], 30);
    int greenPixels = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const auto p = gl().pixel(x, y);
            greenPixels += p.g > p.r;  // filtering blends the texel with its neighbours
        }
    EXPECT_GT(greenPixels, 10) << "the odd texel of the face ahead shows";
    EXPECT_TRUE(pixelIs(gl().pixel(64, 3), {200 / 255.0f, 30 / 255.0f, 30 / 255.0f}))
        << "the flat face below: " << describe(gl().pixel(64, 3));
}

TEST_F(SkyBoxTest, CameraTranslationAndUniformScaleLeaveThePictureUnchanged) {
    CICubeMapNode sky;
    sky.TextureBaseName = base(0);
    const auto turned = [] {
        glRotatef(35, 0, 1, 0);
        glRotatef(-20, 1, 0, 0);
    };
    const std::vector<unsigned> plain = drawWith(sky, [] {});
    const std::vector<unsigned> plainTurned = drawWith(sky, turned);
    ASSERT_NE(countDifferences(plain, plainTurned), 0) << "turning the camera turns the box";

    const struct {
        const char* camera;
        std::function<void()> setup;
        const std::vector<unsigned>& same;
    } cases[] = {
        {"translated", [] { glTranslatef(3, -2, 5); }, plain},
        {"scaled by 2", [] { glScalef(2, 2, 2); }, plain},
        {"turned, translated, scaled by 2",
         [&] {
             glTranslatef(-4, 1, 7);
             turned();
             glScalef(2, 2, 2);
         },
         plainTurned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        const Mat before = referenceMatrix(c.setup);
        EXPECT_EQ(countDifferences(drawWith(sky, c.setup), c.same), 0);
        EXPECT_TRUE(matricesNear(currentMatrix(GL_MODELVIEW_MATRIX), before))
            << "the box restores the model-view matrix";
    }
}

// A sky drawn behind the field covers only what the field's solid nodes left
// empty, before the see-through items: the picture is the one the sky drawn
// first gives, an item half in front of the sky included.
TEST_F(SkyBoxTest, SkyBehindTheFieldGivesThePictureOfTheSkyDrawnFirst) {
    CSGGroup root;
    auto* sky = static_cast<CICubeMapNode*>(root.append(std::make_unique<CICubeMapNode>()));
    sky->TextureBaseName = base(0);
    auto* field = static_cast<LevelGroupNode*>(root.append(std::make_unique<LevelGroupNode>()));
    auto wall = std::make_unique<Wall>();
    wall->setGeometry(0, -3, 30, 1);  // its top at the eye's height, below the horizon
    field->append(std::move(wall));
    auto item = std::make_unique<Item>();
    item->x = 1;
    item->y = 0.5f;  // the ball's centre at the eye's height, half over the sky
    item->z = -2;
    item->prepareGL();
    field->append(std::move(item));

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 1, 0.5, 100);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    const auto draw = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0, 1, 0, 0, 1, -1, 0, 1, 0);
        root.render(1.5f);
        return framePixels(gl());
    };
    const std::vector<unsigned> skyFirst = draw();
    ASSERT_TRUE(field->drawSkyBehind(sky, root));
    const std::vector<unsigned> skyBehind = draw();
    EXPECT_EQ(countDifferences(skyFirst, skyBehind), 0);
    EXPECT_TRUE(pixelIs(gl().pixel(64, 120), faceColour(0, POSZ))) << "the sky above the wall";
    EXPECT_FALSE(pixelIs(gl().pixel(20, 40), faceColour(0, POSZ))) << "the wall below";

    field->children.pop_back();  // without the item the picture changes: it lay over the sky
    EXPECT_NE(countDifferences(draw(), skyBehind), 0);

    // A sky after the field in the file is drawn in place.
    CSGGroup other;
    auto* lateField =
        static_cast<LevelGroupNode*>(other.append(std::make_unique<LevelGroupNode>()));
    auto* lateSky = static_cast<CICubeMapNode*>(other.append(std::make_unique<CICubeMapNode>()));
    EXPECT_FALSE(lateField->drawSkyBehind(lateSky, other));
    EXPECT_FALSE(lateSky->drawnBehind);
    // Without the depth test nothing would keep the field in front: the sky
    // is drawn in place.
    glDisable(GL_DEPTH_TEST);
    const std::vector<unsigned> noDepthBehind = draw();
    ASSERT_TRUE(field->drawSkyBehind(nullptr, root));
    EXPECT_FALSE(sky->drawnBehind);
    EXPECT_EQ(countDifferences(draw(), noDepthBehind), 0);
}

TEST_F(SkyBoxTest, NewBaseNameReloadsIntoTheSameTextures) {
    CICubeMapNode sky;
    sky.TextureBaseName = base(0);
    drawWith(sky, [] {});
    ASSERT_TRUE(pixelIs(gl().pixel(64, 64), faceColour(0, POSZ)));
    GLuint names[6];
    std::copy(sky.faceTextures, sky.faceTextures + 6, names);

    sky.TextureBaseName = base(1);
    sky.needsLoad = true;
    drawWith(sky, [] {});

    EXPECT_TRUE(pixelIs(gl().pixel(64, 64), faceColour(1, POSZ))) << describe(gl().pixel(64, 64));
    EXPECT_TRUE(pixelIs(gl().pixel(3, 64), faceColour(1, NEGX))) << describe(gl().pixel(3, 64));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sky.faceTextures[i], names[i]) << "face " << i;
}

TEST_F(SkyBoxTest, MissingFilesStillCountAsLoaded) {
    CICubeMapNode sky;
    sky.TextureBaseName = dir_ / "absent.png";
    drawWith(sky, [] {});
    EXPECT_FALSE(sky.needsLoad);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (GLuint name : sky.faceTextures) EXPECT_TRUE(glIsTexture(name));
}

}  // namespace
