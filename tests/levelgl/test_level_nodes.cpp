// Floor, walls and items drawn in an offscreen context: plan-view colours,
// the item symbols, invisible items and the texture matrix.

#include <GL/glu.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "Item.h"
#include "LevelFloor.h"
#include "LevelGLHelpers.h"
#include "LevelGroupNode.h"
#include "Wall.h"

namespace {

using LevelNodeTest = OffscreenGLTest;

// A 1 x 1 texture of one colour; deleted with the object.
struct SolidTexture {
    GLuint name = 0;
    explicit SolidTexture(const unsigned char (&rgb)[3]) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~SolidTexture() { glDeleteTextures(1, &name); }
};

const Colour kCyan = {0.1f, 0.8f, 0.8f};
const Colour kBrown = {0.5f, 0.4f, 0.2f};
const Colour kRed = {1, 0, 0};
const Colour kWhite = {1, 1, 1};
const Colour kBlue = {0, 0, 1};

struct SurfaceCase {
    const char* what;
    std::function<std::unique_ptr<CSGNode>(GLuint texture)> make;
    float time;
    Colour expected;  // at the centre of the top view
};

std::unique_ptr<CSGNode> floorNode(bool selected, bool textured, GLuint texture) {
    auto f = std::make_unique<LevelFloor>();
    f->isSelected = selected;
    if (textured) f->setTextureName(texture);
    return f;
}
std::unique_ptr<CSGNode> wallNode(bool selected, bool textured, GLuint texture) {
    auto w = std::make_unique<Wall>(0.0f, 0.0f, 4.0f, 2.0f);
    w->isSelected = selected;
    if (textured) w->setTextureName(texture);
    return w;
}
std::unique_ptr<CSGNode> itemNode(bool selected) {
    auto i = std::make_unique<Item>(0.0f, 0.0f, 0.0f, ITEM_LIFE_EXTRA, true);
    i->isSelected = selected;
    return i;
}

const SurfaceCase kSurfaceCases[] = {
    {"floor, plan view", [](GLuint t) { return floorNode(false, false, t); }, -1, kCyan},
    {"textured floor, plan view", [](GLuint t) { return floorNode(false, true, t); }, -1, kCyan},
    {"selected floor, plan view", [](GLuint t) { return floorNode(true, false, t); }, -1, kRed},
    {"floor without texture, 3D view", [](GLuint t) { return floorNode(false, false, t); }, 0,
     kWhite},
    {"textured floor, 3D view", [](GLuint t) { return floorNode(false, true, t); }, 0, kBlue},
    {"wall, plan view", [](GLuint t) { return wallNode(false, false, t); }, -1, kBrown},
    {"textured wall, plan view", [](GLuint t) { return wallNode(false, true, t); }, -1, kBrown},
    {"selected wall, plan view", [](GLuint t) { return wallNode(true, true, t); }, -1, kRed},
    {"textured wall, 3D view", [](GLuint t) { return wallNode(false, true, t); }, 2.5f, kBlue},
    // A selected surface in a lit view keeps its picture under a light tint;
    // the floor is not tinted at all.
    {"selected wall, 3D view",
     [](GLuint t) { return wallNode(true, true, t); },
     2.5f,
     {0, 0, 0.7f}},
    {"selected floor, 3D view", [](GLuint t) { return floorNode(true, true, t); }, 0, kBlue},
    // An extra life in the plan: the preview's red, darker.
    {"item, plan view", [](GLuint) { return itemNode(false); }, -1, {0.6f, 0, 0}},
    {"selected item, plan view", [](GLuint) { return itemNode(true); }, -1, kRed},
};

TEST_F(LevelNodeTest, SurfacesShowTheirViewColours) {
    const unsigned char blue[3] = {0, 0, 255};
    SolidTexture texture(blue);
    const float callersColour[4] = {0.3f, 0.6f, 0.9f, 1};
    for (const SurfaceCase& c : kSurfaceCases) {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT);
        setTopView();
        glColor4fv(callersColour);
        auto node = c.make(texture.name);

        node->render(c.time);

        EXPECT_TRUE(pixelIs(gl().pixel(64, 64), c.expected)) << describe(gl().pixel(64, 64));
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(colour[i], callersColour[i]) << "current colour not restored";
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(LevelNodeTest, FloorCoversItsWidthAndHeigthAroundTheOrigin) {
    setTopView();  // 128 pixels for 24 units
    LevelFloor floor;
    floor.Width = 20;
    floor.Heigth = 16;
    floor.render(-1);
    auto at = [&](float wx, float wz) {  // pixel at world (x, 0, z); +z is down on the screen
        return gl().pixel(int((wx + 12) / 24 * 128), int((12 - wz) / 24 * 128));
    };
    const struct {
        float x, z;
        bool inside;
    } points[] = {{9.5f, 7.5f, true}, {-9.5f, -7.5f, true}, {10.5f, 0, false},
                  {-10.5f, 0, false}, {0, 8.5f, false},     {0, -8.5f, false}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << " z " << p.z);
        EXPECT_TRUE(pixelIs(at(p.x, p.z), p.inside ? kCyan : Colour{0, 0, 0}))
            << describe(at(p.x, p.z));
    }
}

// Items: a translucent shell around a plus sign, or a minus sign for the
// types that take something away.

struct ItemColourCase {
    int type;
    Colour colour;
    bool plus;
};

const ItemColourCase kItemCases[] = {
    {ITEM_NORMAL, {0.4f, 1, 1}, true},          {ITEM_LIFE_EXTRA, {1, 0, 0}, true},
    {ITEM_NO_GROWTH, {0.6f, 0.6f, 0.6f}, true}, {ITEM_DECREASE_LENGTH, {0.7f, 0, 0.6f}, false},
    {ITEM_INCREASE_SPEED, {1, 1, 0}, true},     {ITEM_DECREASE_SPEED, {0, 0.2f, 1}, false},
};

TEST_F(LevelNodeTest, ItemsShowAPlusOrForTypes19And21AMinus) {
    // Front view of [-1, 1]^2; the item sits at y = -size so that its centre,
    // `size` above its position, is at the origin. The bars are drawn opaque in
    // the item's colour; the translucent shell over the black background is
    // darker, so the bars are the pixels of exactly the item's colour.
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    for (const ItemColourCase& c : kItemCases) {
        SCOPED_TRACE(testing::Message() << "item type " << c.type);
        glClear(GL_COLOR_BUFFER_BIT);
        Item item(0, -0.5f, 0, c.type, true);
        item.prepareGL();
        item.render(0);

        int row = 0, column = 0;  // bar pixels through the centre
        for (int i = 0; i < 128; ++i) {
            row += pixelIs(gl().pixel(i, 64), c.colour);
            column += pixelIs(gl().pixel(64, i), c.colour);
        }
        // The horizontal bar is `size` long: 32 pixels.
        EXPECT_NEAR(row, 32, 2);
        if (c.plus)
            EXPECT_NEAR(column, row, 2) << "a plus sign has a vertical bar as long as the other";
        else
            EXPECT_LT(2 * column, row) << "a minus sign has no vertical bar";
        EXPECT_TRUE(pixelIs(gl().pixel(64, 64 + 28),
                            {c.colour.r * 0.75f, c.colour.g * 0.75f, c.colour.b * 0.75f}, 3))
            << "the shell covers the symbol: " << describe(gl().pixel(64, 64 + 28));
        glDeleteLists(item.sphereList, 3);
    }
}

TEST_F(LevelNodeTest, InvisibleItemDrawsNothingEvenWhenSelected) {
    setTopView();
    for (float time : {0.0f, -1.0f})
        for (bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << "time " << time << " selected " << selected);
            glClear(GL_COLOR_BUFFER_BIT);
            Item item(0, 0, 0, ITEM_INCREASE_SPEED, false);
            item.isSelected = selected;
            item.prepareGL();
            item.render(time);
            int lit = 0;
            for (unsigned p : framePixels(gl())) lit += p != 0;
            EXPECT_EQ(lit, 0);
            item.visible = true;  // the same item, visible, does draw
            item.render(time);
            EXPECT_NE(framePixels(gl())[64 * 128 + 64], 0u);
            glDeleteLists(item.sphereList, 3);
        }
}

TEST_F(LevelNodeTest, TexturedFloorThenWallLeaveTheTextureMatrixAsItWas) {
    const unsigned char blue[3] = {0, 0, 255};
    SolidTexture texture(blue);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.25f, 0.5f, 0);
    glScalef(2, 3, 1);
    const Mat textureMatrix = currentMatrix(GL_TEXTURE_MATRIX);
    GLint textureDepth = 0;
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &textureDepth);
    setTopView();
    const Mat modelview = currentMatrix(GL_MODELVIEW_MATRIX);

    LevelFloor floor;
    Wall wall(11, 0, 1.5f, 2);  // beside the floor
    for (TextureMapping* surface :
         {static_cast<TextureMapping*>(&floor), static_cast<TextureMapping*>(&wall)}) {
        surface->setTextureName(texture.name);
        surface->setScaleS(0.5f);
        surface->setScaleT(4);
        surface->setRotation(30);
        surface->setTranslationS(0.125f);
        surface->setTranslationT(-2);
    }
    floor.render(1);
    wall.render(1);

    EXPECT_TRUE(matricesNear(currentMatrix(GL_TEXTURE_MATRIX), textureMatrix));
    GLint depth = 0;
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, textureDepth);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(matricesNear(currentMatrix(GL_MODELVIEW_MATRIX), modelview));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Both were drawn textured: white modulated by the blue texture.
    EXPECT_TRUE(pixelIs(gl().pixel(64, 64), kBlue)) << describe(gl().pixel(64, 64));
    EXPECT_TRUE(pixelIs(gl().pixel(122, 64), kBlue)) << describe(gl().pixel(122, 64));
}

// The field draws walls that look alike in one run, their corners turned and
// moved on the CPU: each wall covers what a box turned and moved by GL covers.
TEST_F(LevelNodeTest, WallsDrawnInRunsStandWhereGLWouldPutThem) {
    struct Placed {
        float x, z, w, d, angle;
        bool selected;
    };
    const Placed walls[] = {{-3, -2, 2, 1, 0, false},
                            {2, -1, 3, 1, 30, false},
                            {0, 2, 1, 2, 45, false},
                            {-2, 3, 1, 1, 90, true},
                            {3, 3, 2, 0.5f, 135, false}};
    LevelGroupNode field;
    for (const Placed& s : walls) {
        auto wall = std::make_unique<Wall>(s.x, s.z, s.w, s.d);
        wall->orientationAngle = s.angle;
        wall->isSelected = s.selected;
        field.append(std::move(wall));
    }
    auto frame = [&](const std::function<void()>& draw) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, 1, 0.5, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 9, 7, 0, 0, 0, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        draw();
        std::vector<OffscreenContext::Rgba> pixels;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) pixels.push_back(gl().pixel(x, y));
        return pixels;
    };
    const auto batched = frame([&] { field.render(1); });
    const auto reference = frame([&] {
        for (const Placed& s : walls) {
            // A selected wall in a lit view: a light red tint.
            glColor3f(1, s.selected ? 0.7f : 1, s.selected ? 0.7f : 1);
            glPushMatrix();
            glTranslatef(s.x, 0.5f, s.z);
            glRotatef(s.angle, 0, 1, 0);
            glScalef(s.w, 1, s.d);
            drawUnitCube();
            glPopMatrix();
        }
    });
    int differing = 0, drawn = 0;
    for (size_t i = 0; i < batched.size(); ++i) {
        const auto &p = batched[i], &q = reference[i];
        differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
        drawn += q.r + q.g + q.b > 0;
    }
    EXPECT_GT(drawn, 1000) << "the walls fill a good part of the frame";
    EXPECT_LE(differing, 30) << "only edge pixels may round the other way";
}

// Seen along a row of walls, from either end, behind a floor, every pixel
// is drawn once: nearer walls go first and the floor after the walls, so
// what is hidden fails the depth test instead of being drawn and covered.
// The stencil counts the fragments that pass the depth test at each pixel.
TEST_F(LevelNodeTest, HiddenFloorAndFartherWallsAreNotDrawnOver) {
    LevelGroupNode field;
    auto floor = std::make_unique<LevelFloor>();
    floor->Width = 30;
    floor->Heigth = 30;
    field.append(std::move(floor));
    for (float z : {-9.0f, -6.0f, -3.0f}) field.append(std::make_unique<Wall>(0.0f, z, 3.0f, 0.5f));
    glMatrixMode(GL_PROJECTION);
    gluPerspective(60, 1, 0.5, 60);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    const struct {
        const char* camera;
        float eyeZ, lookZ;
    } cases[] = {{"from the south, walls listed far to near", 4, -10},
                 {"from the north, walls listed near to far", -16, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        glLoadIdentity();
        gluLookAt(0.5, 1.2, c.eyeZ, 0, 0.3, c.lookZ, 0, 1, 0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        field.render(1);
        glDisable(GL_STENCIL_TEST);
        std::vector<unsigned char> counts(128 * 128);
        glReadPixels(0, 0, 128, 128, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, counts.data());
        int drawn = 0, overdrawn = 0;
        for (unsigned char n : counts) drawn += n > 0, overdrawn += n > 1;
        EXPECT_GT(drawn, 128 * 128 / 3) << "the floor and the walls fill much of the frame";
        EXPECT_EQ(overdrawn, 0);
    }
}

// A ball a few pixels wide on the screen is drawn with fewer faces; one
// close to the eye with all of them.
TEST_F(LevelNodeTest, FarItemsAreMarkedToDrawTheSmallBall) {
    LevelGroupNode field;
    auto* near = static_cast<Item*>(
        field.append(std::make_unique<Item>(0.0f, 0.0f, -4.0f, ITEM_LIFE_EXTRA, true)));
    auto* far = static_cast<Item*>(
        field.append(std::make_unique<Item>(0.0f, 0.0f, -200.0f, ITEM_LIFE_EXTRA, true)));
    auto* behind = static_cast<Item*>(
        field.append(std::make_unique<Item>(0.0f, 0.0f, 6.0f, ITEM_LIFE_EXTRA, true)));
    near->prepareGL();
    for (Item* i : {far, behind}) i->shareListsOf(*near);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45, 1, 0.5, 300);
    glMatrixMode(GL_MODELVIEW);
    field.render(0);
    EXPECT_FALSE(near->drawSmall);
    EXPECT_TRUE(far->drawSmall);
    EXPECT_FALSE(behind->drawSmall);
    EXPECT_NE(near->smallSphereList, 0u);
    EXPECT_TRUE(glIsList(near->smallSphereList));
    glDeleteLists(near->sphereList, 3);
}

}  // namespace
