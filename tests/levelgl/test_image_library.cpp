// The image library: pictures read with their bottom row first whatever the
// file stores, written upright, and made into textures that show them upright
// where t grows upwards.

#include <GL/gl.h>

#include <fstream>
#include <string>

#include "ImageLibrary.h"
#include "LevelGLHelpers.h"
#include "PictureFiles.h"

namespace {

// Every pixel of a 3 x 4 picture has its own colour.
Rgba8 distinct(int x, int y) {
    // With x from 0 to 2 and y from 0 to 3 every channel fits in a byte: red 40 to 200, green 30
    // to 210, blue 60 to 250, alpha 100 to 123. Alpha never reaches 255, so a channel filled in as
    // opaque cannot pass for one read from the file.
    return {static_cast<unsigned char>(40 + 80 * x), static_cast<unsigned char>(30 + 60 * y),
            static_cast<unsigned char>(250 - 20 * x - 50 * y),
            static_cast<unsigned char>(100 + 10 * x + y)};
}
// Unequal sides reveal swapped dimensions, and three RGB pixels make a 9-byte row, which BMP pads
// to 12. A width of 4 would already give distinct() a red of 280, too large for a byte.
constexpr int kW = 3, kH = 4;

// Compares `image` with `colour` (y from the top): row r of the image must be
// the picture's row kH - 1 - r.
::testing::AssertionResult holdsUpright(const Image& image, const PictureFunction& colour,
                                        bool withAlpha) {
    // Size and channel count are checked before the pixels, because the loops below index the
    // image by kW and kH.
    if (image.width != kW || image.height != kH)
        return ::testing::AssertionFailure() << "size " << image.width << " x " << image.height;
    if (image.channels != (withAlpha ? 4 : 3))
        return ::testing::AssertionFailure() << image.channels << " channels";
    for (int row = 0; row < kH; ++row)
        for (int x = 0; x < kW; ++x) {
            // Row 0 is compared with y = 3, so with distinct() its first pixel must be (40, 210,
            // 100).
            const Rgba8 c = colour(x, kH - 1 - row);
            const unsigned char* p = image.at(x, row);
            // Alpha is read only when four channels are expected; in a three-channel image p[3]
            // lies outside this pixel.
            const bool same =
                p[0] == c.r && p[1] == c.g && p[2] == c.b && (!withAlpha || p[3] == c.a);
            if (!same)
                return ::testing::AssertionFailure()
                       << "row " << row << " (from the bottom), column " << x << ": (" << int(p[0])
                       << ", " << int(p[1]) << ", " << int(p[2]) << ")";
        }
    return ::testing::AssertionSuccess();
}

TEST(ImageFiles, RowsComeBottomFirstWhicheverWayTheFileStoresThem) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.ok());
    // TGA and BMP can store their rows in either order, so each appears twice: a loader that
    // ignored the order given in the file would fail one of the pair.
    const struct {
        const char* name;
        std::function<bool(const std::string&)> write;
    } cases[] = {
        {"a.tga", [](auto& p) { return writeTga(p, kW, kH, distinct, StoredRows::BottomFirst); }},
        {"b.tga", [](auto& p) { return writeTga(p, kW, kH, distinct, StoredRows::TopFirst); }},
        {"c.bmp", [](auto& p) { return writeBmp(p, kW, kH, distinct, StoredRows::BottomFirst); }},
        {"d.bmp", [](auto& p) { return writeBmp(p, kW, kH, distinct, StoredRows::TopFirst); }},
        {"e.ppm", [](auto& p) { return writePpm(p, kW, kH, distinct); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed write ends the test here, so it cannot be mistaken for a loading error.
        ASSERT_TRUE(c.write(dir / c.name));
        EXPECT_TRUE(holdsUpright(loadImage(dir / c.name), distinct, false));
    }
}

// With no channels asked for, the count follows the file: 4 for alpha.tga, 3 for plain.tga. Asking
// for RGB drops the alpha, asking for RGBA adds one, and the colours must survive both.
TEST(ImageFiles, AlphaIsKeptWhenTheFileHasItOrWhenAskedFor) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(writeTga(dir / "alpha.tga", kW, kH, distinct, StoredRows::TopFirst, true));
    ASSERT_TRUE(writeTga(dir / "plain.tga", kW, kH, distinct));
    // The plain file has no alpha to read, so the added channel must be 255 in every pixel.
    const PictureFunction opaque = [](int x, int y) {
        Rgba8 c = distinct(x, y);
        c.a = 255;
        return c;
    };
    EXPECT_TRUE(holdsUpright(loadImage(dir / "alpha.tga"), distinct, true));
    EXPECT_TRUE(holdsUpright(loadImage(dir / "alpha.tga", ImageChannels::RGB), distinct, false));
    EXPECT_TRUE(holdsUpright(loadImage(dir / "plain.tga"), distinct, false));
    EXPECT_TRUE(holdsUpright(loadImage(dir / "plain.tga", ImageChannels::RGBA), opaque, true));
}

TEST(ImageFiles, UnreadableFilesGiveAnEmptyImage) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.ok());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadImage opens it.
    std::ofstream(dir / "junk.png") << "not a picture at all";
    for (const std::string& path : {dir / "absent.tga", dir / "junk.png", std::string()}) {
        SCOPED_TRACE(path);
        const Image image = loadImage(path);
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.width, 0);
    }
}

TEST(ImageFiles, SavedPicturesAreUprightAndReadBackUnchanged) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(writePpm(dir / "source.ppm", kW, kH, distinct));
    // The loaded rows are bottom first, so saveImage has to turn them over for formats that store
    // the top row first.
    const Image image = loadImage(dir / "source.ppm");
    ASSERT_TRUE(holdsUpright(image, distinct, false));

    // A PPM stores its top row first: the file shows whether the picture was
    // written upright, without the library reading it back.
    ASSERT_TRUE(saveImage(dir / "saved.ppm", image));
    int w = 0, h = 0;
    const std::vector<unsigned char> rgb = readPpm(dir / "saved.ppm", w, h);
    // 3 x 4 pixels of 3 bytes are 36 bytes; a shorter result would make the indexing below run
    // past the end.
    ASSERT_EQ(rgb.size(), size_t(kW * kH * 3));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba8 c = distinct(x, y);
            // Here y counts from the top, as in the file: pixel (2, 1) starts at byte (1 * 3 + 2)
            // * 3 = 15.
            const unsigned char* p = &rgb[size_t(y * kW + x) * 3];
            EXPECT_TRUE(p[0] == c.r && p[1] == c.g && p[2] == c.b) << "x " << x << ", y " << y;
        }

    // These three formats keep RGB values exactly, so the comparison after reading back needs no
    // tolerance.
    for (const char* name : {"saved.png", "saved.tga", "saved.bmp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(saveImage(dir / name, image));
        EXPECT_TRUE(holdsUpright(loadImage(dir / name), distinct, false));
    }

    // The player's screenshots are PNG whatever their name says.
    ASSERT_TRUE(saveImage(dir / "shot.any", image, ImageFileFormat::Png));
    std::ifstream shot(dir / "shot.any", std::ios::binary);
    char signature[4] = {};
    shot.read(signature, 4);
    // A PNG file starts with the byte 0x89 and then the letters, hence the offset of 1. After a
    // failed read the array still holds zeros and the comparison fails.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_TRUE(holdsUpright(loadImage(dir / "shot.any"), distinct, false));

    // Saving reports failure through its result: once for a folder that does not exist, once for
    // an image without pixels.
    EXPECT_FALSE(saveImage(dir / "no/such/folder/x.png", image));
    EXPECT_FALSE(saveImage(dir / "empty.png", Image()));
}

// ------------------------------------------------------------------ textures

class ImageTextureTest : public OffscreenGLTest {};

// Draws `texture` over the whole frame, t = 0 at the bottom and 1 at the top.
void drawFullFrame(GLuint texture) {
    // The projection spans the unit square, so each vertex equals its texture coordinate and the
    // first row uploaded, at t = 0, lands at the bottom of the frame.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL_REPLACE shows the texels as they are, whatever the current colour is.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(1, 0), glVertex2f(1, 0);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

TEST_F(ImageTextureTest, EverySamplingShowsThePictureUprightWithItsFilters) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.ok());
    // Red above, blue below, as an image viewer shows the file.
    const PictureFunction redOverBlue = [](int, int y) {
        return y < 4 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255};
    };
    ASSERT_TRUE(writeTga(dir / "red_over_blue.tga", 8, 8, redOverBlue));
    const struct {
        const char* name;
        TextureSampling sampling;
        GLint minification, wrap;
        bool mipmaps;
    } cases[] = {
        {"mipmapped", TextureSampling::Mipmapped, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT, true},
        {"linear", TextureSampling::Linear, GL_LINEAR, GL_REPEAT, false},
        {"sky face", TextureSampling::SkyFace, GL_LINEAR, GL_CLAMP_TO_EDGE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The queries below read whatever is bound to GL_TEXTURE_2D, so they count on loadTexture
        // leaving its new texture bound.
        GLuint texture = loadTexture(dir / "red_over_blue.tga", c.sampling);
        ASSERT_TRUE(glIsTexture(texture));
        GLint minification = 0, magnification = 0, wrapS = 0, wrapT = 0, level1Width = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        // Level 1 of an 8 x 8 picture is 4 wide; a level that was never specified reports a width
        // of 0.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
        EXPECT_EQ(minification, c.minification);
        EXPECT_EQ(magnification, GL_LINEAR);
        EXPECT_EQ(wrapS, c.wrap);
        EXPECT_EQ(wrapT, c.wrap);
        EXPECT_EQ(level1Width, c.mipmaps ? 4 : 0);

        glClear(GL_COLOR_BUFFER_BIT);
        drawFullFrame(texture);
        // Heights count from the bottom and a texel covers 16 pixels. Rows 110 and 18 keep clear
        // of the blend at the middle, and of the outer 8 rows, where GL_REPEAT mixes the top row
        // with the bottom one.
        EXPECT_TRUE(pixelIs(gl().pixel(64, 110), {1, 0, 0})) << describe(gl().pixel(64, 110));
        EXPECT_TRUE(pixelIs(gl().pixel(64, 18), {0, 0, 1})) << describe(gl().pixel(64, 18));
        // Deleting a bound texture returns the binding to 0, so the next case cannot read this
        // one's parameters.
        glDeleteTextures(1, &texture);
    }
    EXPECT_EQ(loadTexture(dir / "absent.tga", TextureSampling::Mipmapped), 0u);
    // GL keeps an error until it is asked for, so this one check covers all the cases above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
