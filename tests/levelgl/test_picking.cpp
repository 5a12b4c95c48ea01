// Picking the node of the playing field under a window point.

#include <GL/glu.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Item.h"
#include "LevelGLHelpers.h"
#include "LevelGroupNode.h"
#include "Wall.h"

namespace {

// Window position (y counted from the top, as mouse positions are) of the
// world point (x, y, z) under the current matrices.
struct WindowPoint {
    // Whole pixels, the form in which pick() takes its point.
    int x, y;
};
WindowPoint windowPoint(double wx, double wy, double wz) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x, y, z;
    // gluProject counts y from the bottom, so it is taken from the viewport height. In the
    // 128-pixel top view, 24 units across, world (-4, 0, -4) gives x 42.67 and y 85.33 from the
    // bottom, hence the point (43, 43).
    gluProject(wx, wy, wz, modelview, projection, viewport, &x, &y, &z);
    return {int(std::lround(x)), int(std::lround(viewport[3] - y))};
}

// The playing field, positions in the LevelGroupNode on the right.
const char* const kLevel = R"(<CSGGroup SaveLightState = "1" >
<GameSettingsNode NormalItemsNumber="1"/>
<LevelGroupNode SaveLightState = "1" >
<LevelFloor Width = "20" Heigth = "16" TextureID = "0" TexScaleX = "1" TexScaleY = "1" />
<Item ItemTypeID = "17" PosX = "6" PosY = "-0.5" PosZ = "-4" />
<Wall CenterX = "-4" CenterZ = "-4" Width = "2" Depth = "2" />
<Wall CenterX = "6" CenterZ = "-4" Width = "3" Depth = "3" />
<Item ItemTypeID = "18" PosX = "-4" PosY = "0" PosZ = "4" />
<Item ItemTypeID = "20" PosX = "4" PosY = "0" PosZ = "4" />
<CSGGroup SaveLightState = "1" >
<CSGTranslation VX = "-6" VY = "0" VZ = "6" />
<Wall CenterX = "0" CenterZ = "0" Width = "2" Depth = "2" />
</CSGGroup>
<Wall CenterX = "0" CenterZ = "6" Width = "2" Depth = "2" />
<Wall CenterX = "0" CenterZ = "6" Width = "2" Depth = "2" />
</LevelGroupNode>
</CSGGroup>
)";
//  0 floor
//  1 item under the wall 3
//  2 wall
//  3 wall covering item 1
//  4 item
//  5 item made invisible below
//  6 group: 0 translation by (-6, 0, 6), 1 wall
//  7, 8 two walls in the same place

class PickingTest : public OffscreenGLTest {
protected:
    void SetUp() override {
        // The base class goes first: prepareGL and setTopView below need a current GL context.
        OffscreenGLTest::SetUp();
        ASSERT_TRUE(readLevel(reader_, kLevel));
        ASSERT_NE(reader_.levelGroup, nullptr);
        // The index and the cast both depend on the order of the nodes in kLevel; a node inserted
        // before this item shifts them, as well as the expected paths and the indices in TearDown.
        static_cast<Item*>(reader_.levelGroup->getChild(5))->visible = false;
        reader_.rootGroup.prepareGL();
        setTopView();
    }
    void TearDown() override {
        for (unsigned i : {1u, 4u, 5u}) {
            auto* item = static_cast<Item*>(reader_.levelGroup->getChild(i));
            glDeleteLists(item->sphereList, 2);
        }
        // The base class goes last, since deleting display lists needs the context to be current.
        OffscreenGLTest::TearDown();
    }
    LevelReader reader_;
};

// A path lists child indices from the root down. The leading 0 is the playing field, as
// GameSettingsNode takes no place in it; {0, 6, 1} is child 1 of the group at 6, whose child 0 is
// the translation. A lone -1 means nothing was hit. Taking the first hit instead of the nearest
// would give {0, 1} for the wall that hides an item.
TEST_F(PickingTest, ReturnsThePathOfTheNearestNodeUnderThePoint) {
    const struct {
        const char* what;
        double x, z;  // world point on the floor plane
        std::vector<int> path;
    } cases[] = {
        {"wall, third child", -4, -4, {0, 2}},
        {"wall hiding an earlier item", 6, -4, {0, 3}},
        {"item", -4, 4, {0, 4}},
        {"invisible item: the floor beneath", 4, 4, {0, 0}},
        {"bare floor", 0, 0, {0, 0}},
        {"wall in a nested group, after a translation", -6, 6, {0, 6, 1}},
        {"two walls at the same depth: the earlier one", 0, 6, {0, 7}},
        {"beside the floor", 11, 0, {-1}},
        {"beyond the far corner", -11.5, 11.5, {-1}},
    };
    // A negative time selects the plan view, the others the 3D view; what is picked must not
    // depend on it.
    for (float time : {-1.0f, 0.0f, 3.0f})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", time " << time);
            const WindowPoint p = windowPoint(c.x, 0, c.z);
            EXPECT_EQ(reader_.pick(p.x, p.y, time), c.path);
        }
}

TEST_F(PickingTest, LeavesMatricesAndRenderModeAsTheyWere) {
    const Mat projection = currentMatrix(GL_PROJECTION_MATRIX);
    const Mat modelview = currentMatrix(GL_MODELVIEW_MATRIX);
    GLint projectionDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);

    const WindowPoint p = windowPoint(-4, 0, -4);
    // One pick that hits and one that misses, so both outcomes are followed by the state checks.
    // Point (1, 1) is about (-11.8, -11.8) in the world, outside the 20 x 16 floor.
    ASSERT_EQ(reader_.pick(p.x, p.y, 0), (std::vector<int>{0, 2}));
    ASSERT_EQ(reader_.pick(1, 1, 0), (std::vector<int>{-1}));

    // The tolerance of 0 asks for the very same matrices, without rounding from undoing a
    // transformation.
    EXPECT_TRUE(matricesNear(currentMatrix(GL_PROJECTION_MATRIX), projection, 0));
    EXPECT_TRUE(matricesNear(currentMatrix(GL_MODELVIEW_MATRIX), modelview, 0));
    GLint depth = 0, mode = 0, renderMode = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, projectionDepth);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // In selection mode GL produces no pixels, so a pick that did not return to GL_RENDER would
    // leave later frames undrawn.
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    EXPECT_EQ(renderMode, GL_RENDER);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Every wall under the point leaves a hit record of five entries (count,
// two depths, two names) in the 16384-entry buffer.
TEST(PickingOverflow, MoreHitsThanTheBufferHoldsReturnsMinusOne) {
    OffscreenContext context(32, 32);
    ASSERT_TRUE(context.ok());
    const struct {
        int walls;
        // 3000 walls need 15000 entries and fit; 3300 need 16500 and do not. The limit lies at
        // 3276 walls. The walls all coincide, so the pick that fits returns the earliest, {0, 0}.
        std::vector<int> path;
    } cases[] = {{3000, {0, 0}}, {3300, {-1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.walls << " walls");
        // A new reader for each case keeps the walls of the first out of the count of the second.
        LevelReader reader;
        auto group = std::make_unique<LevelGroupNode>();
        // The plain pointer is taken before the move, after which the unique_ptr no longer holds
        // the group.
        reader.levelGroup = group.get();
        reader.rootGroup.append(std::move(group));
        for (int i = 0; i < c.walls; ++i)
            reader.levelGroup->append(std::make_unique<Wall>(0.0f, 0.0f, 1.0f, 1.0f));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -5, 5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // This turns +y towards the viewer, so the walls are seen from above. Point (16, 16) is
        // the middle of the 32 x 32 window, world origin, where every wall stands.
        glRotatef(90, 1, 0, 0);
        EXPECT_EQ(reader.pick(16, 16, -1), c.path);
        GLint renderMode = 0;
        // The mode must also be back to GL_RENDER after an overflow, not only after a normal pick.
        glGetIntegerv(GL_RENDER_MODE, &renderMode);
        EXPECT_EQ(renderMode, GL_RENDER);
    }
}

}  // namespace
