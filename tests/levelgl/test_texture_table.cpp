// The level's texture table: one fallback rule for every slot without a
// picture, level textures replaced level by level, the fallback and the
// items' sphere map kept.

#include <GL/gl.h>

#include <fstream>
#include <string>

#include "LevelGLHelpers.h"
#include "PictureFiles.h"
#include "TextureTable.h"

namespace {

// No two of these colours share the same red, green and blue, so one sampled texel tells which
// file a texture was read from.
const Rgba8 kMagenta{255, 0, 255, 255}, kGreen{0, 200, 0, 255}, kRed{200, 0, 0, 255},
    kCyan{0, 255, 255, 255};

class TextureTableTest : public OffscreenGLTest {
protected:
    // A fatal failure here keeps the test body from running, so no test works with a half-filled
    // folder.
    void SetUp() override {
        OffscreenGLTest::SetUp();
        ASSERT_TRUE(dir_.ok());
        // Only the first entry names std::pair: it fixes the element type that the bare braces
        // after it convert to.
        for (const auto& [name, colour] : {std::pair{"fallback.tga", kMagenta},
                                           {"green.tga", kGreen},
                                           {"red.tga", kRed},
                                           {"sphere.tga", kCyan}})
            ASSERT_TRUE(writeTga(file(name), 4, 4, [c = colour](int, int) { return c; }));
        // This file exists but holds no image, which sets it apart from a file that is absent. The
        // temporary stream closes at the end of the statement, so the text is on disk before a
        // table reads it.
        std::ofstream(file("junk.tga")) << "no picture";
    }
    std::string file(const std::string& name) const { return dir_ / name; }

    // The colour of a texture's first texel.
    static Rgba8 texel(GLuint texture) {
        // Room for 4 x 4 texels of 4 bytes, 64 in all, matching the pictures SetUp writes.
        // glGetTexImage writes the whole level, so a larger texture would overrun the buffer.
        std::vector<unsigned char> rgba(4 * 4 * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    // Alpha is left out of the comparison.
    static bool same(Rgba8 a, Rgba8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

    ScratchFolder dir_{"coilquest_table"};
};

TEST_F(TextureTableTest, EverySlotWithoutAPictureShowsTheFallback) {
    TextureTable table(file("fallback.tga"), file("sphere.tga"));
    // Slots count from 1: the first name is slot 1 and green.tga returns as slot 5.
    table.loadLevel({file("green.tga"), file("absent.tga"), file("junk.tga"), "", file("green.tga"),
                     file("red.tga")});
    ASSERT_EQ(table.levelSize(), 6u);
    const GLuint fallback = table.fallback();
    ASSERT_TRUE(glIsTexture(fallback));
    EXPECT_TRUE(same(texel(fallback), kMagenta));

    const struct {
        const char* slot;
        int id;
        Rgba8 colour;
    } cases[] = {
        {"a picture", 1, kGreen},          {"a missing file", 2, kMagenta},
        {"not a picture", 3, kMagenta},    {"no file name", 4, kMagenta},
        {"a file named again", 5, kGreen}, {"another picture", 6, kRed},
        {"slot 0", 0, kMagenta},           {"past the list", 7, kMagenta},
        {"negative", -1, kMagenta},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const GLuint texture = table.texture(c.id);
        ASSERT_TRUE(glIsTexture(texture));
        EXPECT_TRUE(same(texel(texture), c.colour));
        // Holds in both directions: a gap must return the fallback's own texture name, not a copy
        // in the same colour, and a real picture must not.
        EXPECT_EQ(texture == fallback, same(c.colour, kMagenta));
    }
    EXPECT_EQ(table.texture(5), table.texture(1)) << "a file named twice is read once";
    // The empty name of slot 4 shows the fallback but is not listed as unreadable.
    EXPECT_EQ(table.unreadableFiles(),
              (std::vector<std::string>{file("absent.tga"), file("junk.tga")}));
    EXPECT_TRUE(same(texel(table.itemSphereMap()), kCyan));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTableTest, WithoutAFallbackPictureGapsHaveNoTexture) {
    TextureTable table(file("absent_fallback.tga"), file("absent_sphere.tga"));
    table.loadLevel({file("green.tga"), file("absent.tga")});
    EXPECT_TRUE(same(texel(table.texture(1)), kGreen));
    // 0 is GL's name for no texture.
    EXPECT_EQ(table.texture(2), 0u);
    EXPECT_EQ(table.texture(0), 0u);
    EXPECT_EQ(table.itemSphereMap(), 0u);
}

TEST_F(TextureTableTest, ANewLevelReplacesItsTexturesAndKeepsTheShared) {
    // Declared outside the block so the names can still be queried after the table is destroyed.
    GLuint fallback = 0, sphere = 0, green = 0, red = 0;
    {
        TextureTable table(file("fallback.tga"), file("sphere.tga"));
        table.loadLevel({file("green.tga"), file("absent.tga")});
        green = table.texture(1);
        fallback = table.fallback();
        sphere = table.itemSphereMap();
        ASSERT_TRUE(glIsTexture(green) && glIsTexture(fallback) && glIsTexture(sphere));
        ASSERT_NE(sphere, fallback);

        table.loadLevel({file("red.tga")});
        red = table.texture(1);
        // GL may hand out a deleted name again, so this also needs the new texture to have a
        // different name from the old one.
        EXPECT_FALSE(glIsTexture(green)) << "the previous level's texture is deleted";
        EXPECT_TRUE(same(texel(red), kRed));
        EXPECT_EQ(table.levelSize(), 1u);
        // The first level had an absent file, so an empty list shows that the record starts afresh
        // with each load.
        EXPECT_TRUE(table.unreadableFiles().empty());
        EXPECT_EQ(table.fallback(), fallback);
        EXPECT_EQ(table.itemSphereMap(), sphere);
        EXPECT_TRUE(glIsTexture(fallback) && glIsTexture(sphere));

        table.clearLevel();
        EXPECT_FALSE(glIsTexture(red));
        EXPECT_EQ(table.levelSize(), 0u);
        // With the list empty, slot 1 is past its end and gets the fallback.
        EXPECT_EQ(table.texture(1), fallback);
    }
    EXPECT_FALSE(glIsTexture(fallback)) << "the table deletes what it made";
    EXPECT_FALSE(glIsTexture(sphere));
}

TEST_F(TextureTableTest, AMissingSphereMapIsTheFallback) {
    {
        TextureTable table(file("fallback.tga"), file("absent_sphere.tga"));
        EXPECT_EQ(table.itemSphereMap(), table.fallback());
        EXPECT_TRUE(glIsTexture(table.fallback()));
    }
    // Asked after the block, so errors raised while the table is destroyed count too, with one
    // texture serving both roles.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
