// Matrix and light confinement by groups, the transform and animation nodes,
// and the light numbers the factory hands out.

#include <functional>
#include <memory>

#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "LevelGLHelpers.h"

namespace {

using TransformTest = OffscreenGLTest;

// Hands a new node to the group and returns a plain pointer to it, which stays usable only while
// the group keeps the node. The cast relies on append returning the very node it was given.
template <class T, class... Args>
T* add(CSGGroup& group, Args&&... args) {
    return static_cast<T*>(group.append(std::make_unique<T>(std::forward<Args>(args)...)));
}

std::unique_ptr<CSGNode> translation(float x, float y, float z) {
    auto t = std::make_unique<CSGTranslation>();
    t->VX = x, t->VY = y, t->VZ = z;
    return t;
}

TEST_F(TransformTest, GroupConfinesMatrixChangesOfItsChildren) {
    // root: [ group: [probe, translate(0.5,0,0), red square, inner: [translate(0,0.5,0)], probe ],
    //         green square ]
    CSGGroup root;
    auto* group = add<CSGGroup>(root);
    auto* beforeTranslation = add<ProbeNode>(*group);
    group->append(translation(0.5f, 0, 0));
    auto* red = add<ProbeNode>(*group, 1.0f, 0.0f, 0.0f);
    auto* inner = add<CSGGroup>(*group);
    inner->append(translation(0, 0.5f, 0));
    auto* afterInner = add<ProbeNode>(*group);
    auto* green = add<ProbeNode>(root, 0.0f, 1.0f, 0.0f);

    // Not the identity, so a group that reset the matrix instead of restoring it would be noticed.
    glTranslatef(0, 0, -0.25f);  // the caller's matrix, which every node builds on
    const Mat callers = currentMatrix(GL_MODELVIEW_MATRIX);
    // The reference starts from the identity, so the caller's shift has to be repeated before the
    // group's own.
    const Mat moved = referenceMatrix([] {
        glTranslatef(0, 0, -0.25f);
        glTranslatef(0.5f, 0, 0);
    });
    root.render(0);

    // at(0) throws if the probe was never drawn, which fails the test instead of reading an empty
    // list.
    EXPECT_TRUE(matricesNear(beforeTranslation->visits.at(0).modelview, callers))
        << "a transform acts on the siblings after it only";
    EXPECT_TRUE(matricesNear(red->visits.at(0).modelview, moved));
    EXPECT_TRUE(matricesNear(afterInner->visits.at(0).modelview, moved))
        << "the inner group's translation leaked out of it";
    EXPECT_TRUE(matricesNear(green->visits.at(0).modelview, callers))
        << "the group's translation leaked to the node after the group";
    EXPECT_TRUE(matricesNear(currentMatrix(GL_MODELVIEW_MATRIX), callers));

    // Pixels: the red square sits at x = 0.5 (pixel column 96), the green one
    // at the centre, and nothing green was drawn at the red square's place.
    EXPECT_TRUE(pixelIs(gl().pixel(96, 64), {1, 0, 0})) << describe(gl().pixel(96, 64));
    EXPECT_TRUE(pixelIs(gl().pixel(64, 64), {0, 1, 0})) << describe(gl().pixel(64, 64));
    // With the centre at 64, a shift of 0.5 is 32 pixels. Had the inner group's y shift reached
    // the green square, it would show here at row 96.
    EXPECT_TRUE(pixelIs(gl().pixel(64, 96), {0, 0, 0})) << describe(gl().pixel(64, 96));
}

// One row of the table: a node to build, the time to draw it at, and plain GL calls that must give
// the same matrix. The node comes from a function because a unique_ptr cannot be copied out of a
// constant table, and each run needs its own.
struct TransformCase {
    const char* what;
    std::function<std::unique_ptr<CSGNode>()> make;
    float time;
    std::function<void()> expected;  // GL calls with the same effect
};

// Fills the matrix in reading order, four values to a row, so index 3 is the end of the first row.
// The list must hold 16 values; the copy does not check its length.
Matrix4 rowMajor(std::initializer_list<float> values) {
    Matrix4 m;
    std::copy(values.begin(), values.end(), m.m);
    return m;
}

const TransformCase kTransformCases[] = {
    {"CSGTranslation (1, 2, 3)", [] { return translation(1, 2, 3); }, 0,
     [] { glTranslatef(1, 2, 3); }},
    {"CSGTransformation with the translation (1, 2, 3) in a03, a13, a23",
     [] {
         auto t = std::make_unique<CSGTransformation>();
         // The shifts sit at indices 3, 7 and 11, while GL keeps them at 12, 13 and 14. The case
         // passes only if the layout is turned over on the way to GL.
         t->matrix = rowMajor({1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1});
         return t;
     },
     0, [] { glTranslatef(1, 2, 3); }},
    {"CSGTransformation holding a row-major quarter turn about z",
     [] {
         auto t = std::make_unique<CSGTransformation>();
         // The first column (0, 1, 0) sends x to y, which is +90 degrees. Read in GL's column
         // order the same numbers would turn by -90, so a missed transposition shows.
         t->matrix = rowMajor({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
         return t;
     },
     0, [] { glRotatef(90, 0, 0, 1); }},
    {"CSGRotation 90 degrees about z",
     [] {
         auto r = std::make_unique<CSGRotation>();
         r->AxisZ = 1, r->AngleDeg = 90;
         return r;
     },
     0, [] { glRotatef(90, 0, 0, 1); }},
    {"CSGAnimRotation, speed 90, at t = 2 s",
     [] {
         auto r = std::make_unique<CSGAnimRotation>();
         // 0 + 90 * 2 = 180 degrees.
         r->AxisY = 1, r->AngularSpeedDPS = 90, r->StartAngleDeg = 0;
         return r;
     },
     2, [] { glRotatef(180, 0, 1, 0); }},
    {"CSGAnimRotation, speed 10 from 30 degrees, at t = 3 s",
     [] {
         auto r = std::make_unique<CSGAnimRotation>();
         // 30 + 10 * 3 = 60 degrees, so start angle and speed both have to count.
         r->AxisX = 1, r->AngularSpeedDPS = 10, r->StartAngleDeg = 30;
         return r;
     },
     3, [] { glRotatef(60, 1, 0, 0); }},
    {"CSGAnimRotation takes the plan-view time -1 as a time",
     [] {
         auto r = std::make_unique<CSGAnimRotation>();
         // 0 + 90 * -1 = -90 degrees; clamping negative times to zero would leave the matrix
         // unturned.
         r->AxisZ = 1, r->AngularSpeedDPS = 90, r->StartAngleDeg = 0;
         return r;
     },
     -1, [] { glRotatef(-90, 0, 0, 1); }},
    {"CSGAnimZPrecession with its defaults at t = 0: about x",
     [] { return std::make_unique<CSGAnimZPrecession>(); }, 0, [] { glRotatef(30, 1, 0, 0); }},
    {"CSGAnimZPrecession with its defaults at t = 9 s: about y",
     [] { return std::make_unique<CSGAnimZPrecession>(); }, 9, [] { glRotatef(30, 0, 1, 0); }},
};

TEST_F(TransformTest, TransformNodesActOnTheFollowingSiblingsOnly) {
    for (const TransformCase& c : kTransformCases) {
        SCOPED_TRACE(c.what);
        CSGGroup group;
        CSGNode* node = group.append(c.make());
        auto* probe = add<ProbeNode>(group);
        // Text of the node before drawing, compared again afterwards. A render that transposed the
        // matrix in place or added to the stored angle would change it and spoil the next frame.
        const std::string before = xmlText(*node);

        glLoadIdentity();
        group.render(c.time);

        ASSERT_EQ(probe->visits.size(), 1u);
        EXPECT_TRUE(matricesNear(probe->visits[0].modelview, referenceMatrix(c.expected)));
        // The empty function yields the identity loaded above, so this checks that the group put
        // the matrix back.
        EXPECT_TRUE(matricesNear(currentMatrix(GL_MODELVIEW_MATRIX), referenceMatrix([] {})));
        EXPECT_EQ(xmlText(*node), before) << "drawing changed the node's stored fields";
    }
}

// ---------------------------------------------------------------------------
// Lights

using LightTest = OffscreenGLTest;

struct LightCase {
    const char* innerStartTag;  // the group around the second light
    const char* innerEndTag;
    bool lightStaysOn;  // light 1 still enabled after that group
};

// Only the exact text "0" lets the light stay on. A missing attribute saves the state, and so does
// "00", which a numeric reading would take for zero.
const LightCase kLightCases[] = {
    {"<CSGGroup SaveLightState=\"0\">", "</CSGGroup>", true},
    {"<CSGGroup SaveLightState=\"1\">", "</CSGGroup>", false},
    {"<CSGGroup>", "</CSGGroup>", false},
    {"<CSGGroup SaveLightState=\"00\">", "</CSGGroup>", false},
    {"<LevelGroupNode SaveLightState=\"0\">", "</LevelGroupNode>", true},
    {"<LevelGroupNode SaveLightState = \"1\" >", "</LevelGroupNode>", false},
};

TEST_F(LightTest, LightsTakeNumbersInFileOrderAndGroupsRestoreThemWhenAsked) {
    const float before[4] = {0.1f, 0.2f, 0.3f, 1};
    const float fromFile[4] = {0.5f, 0.25f, 0.125f, 1};
    for (const LightCase& c : kLightCases) {
        SCOPED_TRACE(c.innerStartTag);
        // GL state outlives each case, so both lights are switched off and light 1 gets a known
        // colour again; otherwise a light left on by one row would decide the next.
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, before);

        // A new reader for each case, so light numbers start at 0 again.
        LevelReader reader;
        ASSERT_TRUE(readLevel(reader, std::string("<CSGGroup SaveLightState=\"0\">\n"
                                                  "<CSGLight DC0=\"1\" DC3=\"1\" PT2=\"1\"/>\n") +
                                          c.innerStartTag +
                                          "<CSGLight DC0=\"0.5\" DC1=\"0.25\" DC2=\"0.125\" "
                                          "DC3=\"1\" PT2=\"1\"/>" +
                                          c.innerEndTag + "</CSGGroup>\n"));
        // The outer tag fills rootGroup itself. Its child 0 is the first light and child 1 the
        // group under test.
        auto* inner = static_cast<CSGGroup*>(reader.rootGroup.getChild(1));
        ASSERT_NE(inner, nullptr);
        // Appended behind the light, so it records the state after the light was switched on but
        // before the group ends.
        auto* inside = static_cast<ProbeNode*>(inner->append(std::make_unique<ProbeNode>()));

        reader.rootGroup.render(0);

        ASSERT_EQ(inside->visits.size(), 1u);
        EXPECT_EQ(inside->visits[0].lightsOn, 0b11u) << "inside the group lights 0 and 1 are on";
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0)) << "the root group does not save the light state";
        EXPECT_EQ(bool(glIsEnabled(GL_LIGHT1)), c.lightStaysOn);
        EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
        float diffuse[4];
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
        // Restoring covers the light's colour as well as its switch: a saving group brings back
        // the values set before drawing, any other leaves those from the file.
        const float* expected = c.lightStaysOn ? fromFile : before;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(diffuse[i], expected[i]) << "component " << i;
    }
}

TEST_F(LightTest, FactoryClearStartsTheNextLevelAtLightZero) {
    LevelReader reader;
    // Neither group saves the light state, so both lights are still on after drawing, which proves
    // this level used numbers 0 and 1.
    ASSERT_TRUE(readLevel(reader,
                          "<CSGGroup SaveLightState=\"0\"><CSGLight/><CSGGroup "
                          "SaveLightState=\"0\"><CSGLight/></CSGGroup></CSGGroup>"));
    reader.rootGroup.render(0);
    ASSERT_TRUE(glIsEnabled(GL_LIGHT0));
    ASSERT_TRUE(glIsEnabled(GL_LIGHT1));
    // Clearing the reader is not relied on to touch GL, so the first level's lights are switched
    // off by hand. Otherwise light 1 would still be on in the checks below.
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);

    reader.clear();
    ASSERT_TRUE(
        readLevel(reader, "<CSGGroup SaveLightState=\"0\"><CSGLight DC0=\"0.75\"/></CSGGroup>"));
    reader.rootGroup.render(0);

    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    // Had the count run on from the first level, the new light would have been number 2.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    float diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // The value from the second file shows that light 0 was set up anew, not merely enabled.
    EXPECT_FLOAT_EQ(diffuse[0], 0.75f);
}

}  // namespace
