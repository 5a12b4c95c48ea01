#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "OffscreenGL.h"
#include "SnakeNode.h"
#include "SnakeTestSupport.h"

namespace {

// A small mipmapped texture of two-colour stripes along s.
GLuint makeStripes(const unsigned char a[3], const unsigned char b[3]) {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const unsigned char* c = (x / 4) % 2 ? a : b;
            pixels.insert(pixels.end(), c, c + 3);
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 16, 16, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// A snake after two left turns and a right turn:
// up from (3, 3) to (3, 1), left; along -x at z = 0.5 to x = -0.5, left; along +z at x = -1
// to z = 3, right; along -x at z = 3.5 to x = -3.5.
std::unique_ptr<SnakeNode> makeTurnedSnake() {
    auto node = std::make_unique<SnakeNode>(Vector3(3, 0, 3), 0.0f, 90.0f, 14.0f, 4.0f);
    drive(node->snake, "2L3L2R2");
    return node;
}

int luminance(const OffscreenContext::Rgba& p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

class SnakePicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.ok());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 1.0, 0.5, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(-0.6, 9, 10.5, -0.6, 0, 1.8, 0, 1, 0);
        // The game's frame state: lit, colour-tracking materials, culled back faces.
        const float light[4] = {0.3f, 1.0f, 0.6f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void drawFloor() {
        glColor3f(0.75f, 0.7f, 0.55f);
        glNormal3f(0, 1, 0);
        glBegin(GL_QUADS);
        glVertex3f(-10, 0, -10);
        glVertex3f(-10, 0, 10);
        glVertex3f(10, 0, 10);
        glVertex3f(10, 0, -10);
        glEnd();
    }

    // The pixel showing world point p.
    OffscreenContext::Rgba at(const Vector3& p) {
        double mv[16], pr[16], x, y, z;
        int vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        gluProject(p.x, p.y, p.z, mv, pr, vp, &x, &y, &z);
        return gl_.pixel(int(x), int(y));
    }

    OffscreenContext gl_{384, 384};
};

TEST_F(SnakePicture, TubeOnTheFloorWithItsShadowBeside) {
    const unsigned char green[3] = {60, 190, 70}, darkGreen[3] = {30, 130, 50};
    const unsigned char red[3] = {210, 60, 40}, darkRed[3] = {150, 40, 30};
    auto node = makeTurnedSnake();
    node->snake.setTextures(makeStripes(green, darkGreen), makeStripes(red, darkRed));
    const Snake& snake = node->snake;
    ASSERT_NEAR(snake.heading, 90.0f, 1e-3f);

    drawFloor();
    float colourBefore[4], modelviewBefore[16];
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    glGetFloatv(GL_CURRENT_COLOR, colourBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);
    node->render(1.0f);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl_.savePPM("/tmp/coilquest_snake.ppm");

    // Everything the snake changed is put back; the texture matrix is identity.
    float colourAfter[4], modelviewAfter[16], texture[16];
    glGetFloatv(GL_CURRENT_COLOR, colourAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colourAfter[i], colourBefore[i]);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(modelviewAfter[i], modelviewBefore[i]);
        EXPECT_EQ(texture[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
    GLint depth = -1, mode = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    const auto floor = at({6.0f, 0.0f, -6.0f});  // far from the snake
    // The straight along -x at z = 0.5: skin on top, shadow at its near side, floor further.
    const auto body = at({1.0f, 1.0f, 0.5f});
    const auto shadow = at({1.0f, 0.0f, 0.9f});
    const auto beside = at({1.0f, 0.0f, 2.0f});
    // The head, heading -x from (-3.5, 3.5).
    const auto head = at({-4.1f, 0.9f, 3.5f});
    // The tail hangs from the first straight, at x = 3, towards +z.
    const auto tail = at({3.0f, 0.85f, snake.tail->position.z + 0.3f});

    EXPECT_GT(body.g, body.r + 40) << "body " << int(body.r) << " " << int(body.g);
    EXPECT_GT(body.g, body.b + 40);
    EXPECT_GT(tail.g, tail.r + 30) << "tail " << int(tail.r) << " " << int(tail.g);
    EXPECT_GT(head.r, head.g + 40) << "head " << int(head.r) << " " << int(head.g);
    EXPECT_NEAR(beside.r, floor.r, 2);
    EXPECT_NEAR(beside.g, floor.g, 2);
    EXPECT_NEAR(beside.b, floor.b, 2);
    EXPECT_LT(luminance(shadow), luminance(floor) * 3 / 4)
        << "shadow " << luminance(shadow) << " floor " << luminance(floor);
    EXPECT_GT(luminance(shadow), 20);  // translucent, not black
}

// Reads back what the snake draws through GL feedback: every polygon with its colour and
// texture coordinates after the texture matrix.
struct FedVertex {
    float alpha, s, t;
};
using FedPolygon = std::vector<FedVertex>;

std::vector<FedPolygon> feedback(SnakeNode& node) {
    std::vector<float> buffer(1 << 20);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-20, 20, -20, 20, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    node.render(0.0f);
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<FedPolygon> polygons;
    for (GLint i = 0; i < count;) {
        const int token = int(buffer[size_t(i++)]);
        EXPECT_EQ(token, GL_POLYGON_TOKEN);
        if (token != GL_POLYGON_TOKEN) break;
        const int n = int(buffer[size_t(i++)]);
        FedPolygon polygon;
        for (int v = 0; v < n; ++v, i += 11)  // x y z, r g b a, s t r q
            polygon.push_back({buffer[size_t(i + 6)],
                               buffer[size_t(i + 7)] / buffer[size_t(i + 10)],
                               buffer[size_t(i + 8)] / buffer[size_t(i + 10)]});
        polygons.push_back(polygon);
    }
    return polygons;
}

TEST(SnakeSkin, RunsOnFromSegmentToSegmentIntoTheTailWithoutSeams) {
    OffscreenContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    // Texturing must be on for the texture matrix to apply.
    const unsigned char light[3] = {200, 200, 200}, dark[3] = {100, 100, 100};
    auto node = makeTurnedSnake();
    node->snake.setTextures(makeStripes(light, dark), makeStripes(dark, light));
    const std::vector<FedPolygon> polygons = feedback(*node);

    int meshTriangles = 0, shadows = 0;
    float highestS = 0.0f;
    for (const FedPolygon& p : polygons) {
        if (p.front().alpha < 0.5f) {  // a shadow
            ++shadows;
            continue;
        }
        ++meshTriangles;
        float lowT = p.front().t, highT = lowT;
        for (const FedVertex& v : p) {
            lowT = std::min(lowT, v.t);
            highT = std::max(highT, v.t);
            highestS = std::max(highestS, v.s);
        }
        // One step around the ring at most: the seam pair does not run the skin backwards.
        EXPECT_LE(highT - lowT, 0.1f + 1e-4f);
    }
    EXPECT_GT(meshTriangles, 300);
    EXPECT_GT(shadows, 0);
    // The tail continues the skin: its joint has s = 0.3 x the body's length, its tip 0.45
    // further on.
    EXPECT_NEAR(highestS, 0.3f * chainLength(node->snake) + 0.3f * 1.5f, 1e-4f);
}

}  // namespace

TEST(SnakeWrap, CopiesGoWhereTheFootprintCrossesAnEdge) {
    const float w = 20.0f, d = 10.0f;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float minX, maxX, minZ, maxZ, width, depth;
        std::vector<WrapOffset> expected;
    };
    const Case cases[] = {
        {"inside", -3, 3, -2, 2, w, d, {{0, 0}}},
        {"touching the edge, not over it", 4, 10, 0, 1, w, d, {{0, 0}}},
        {"over the right edge", 8, 11, 0, 1, w, d, {{0, 0}, {-w, 0}}},
        {"over the left edge", -11, -8, 0, 1, w, d, {{0, 0}, {w, 0}}},
        {"over the far edge", 0, 1, -6, -4, w, d, {{0, 0}, {0, d}}},
        {"over a corner", 9, 11, 4, 6, w, d, {{0, 0}, {-w, -d}, {-w, 0}, {0, -d}}},
        {"no floor yet", 9, 11, 4, 6, 0, 0, {{0, 0}}},
        {"not finite", -inf, 11, 4, 6, w, d, {{0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapOffsets(c.minX, c.maxX, c.minZ, c.maxZ, c.width, c.depth), c.expected)
            << c.what;
}

TEST_F(SnakePicture, AHeadLeavingTheFloorComesInAtTheOppositeEdge) {
    const unsigned char green[3] = {60, 190, 70}, darkGreen[3] = {30, 130, 50};
    const unsigned char red[3] = {210, 60, 40}, darkRed[3] = {150, 40, 30};
    // Straight towards -z on a 20 x 20 floor until the neck is 0.5 short of the edge: the
    // head's 1.5 reaches 1 past it.
    SnakeNode node(Vector3(0, 0, -4), 0.0f, 90.0f, 7.0f, 4.0f);
    node.snake.setTextures(makeStripes(green, darkGreen), makeStripes(red, darkRed));
    while (node.snake.position.z > -9.5f) {
        node.snake.advance(10);
        ASSERT_FALSE(node.snake.wrapAround(20.0f, 20.0f));
    }

    // From above, the floor clipped at its edges as the game clips it.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-12, 12, -12, 12, 1, 40);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 20, 0, 0, 0, 0, 0, 0, -1);
    const GLdouble planes[4][4] = {{1, 0, 0, 10}, {-1, 0, 0, 10}, {0, 0, 1, 10}, {0, 0, -1, 10}};
    for (int i = 0; i < 4; ++i) {
        glClipPlane(GLenum(GL_CLIP_PLANE0 + i), planes[i]);
        glEnable(GLenum(GL_CLIP_PLANE0 + i));
    }
    drawFloor();
    node.render(0.0f);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl_.savePPM("/tmp/coilquest_snake_wrap.ppm");

    const auto inside = at({0.0f, 1.0f, -9.7f});   // the head's back, on the floor
    const auto beyond = at({0.0f, 1.0f, -10.5f});  // its tip, past the edge: cut away
    const auto comingIn = at({0.0f, 1.0f, 9.5f});  // the tip again, at the opposite edge
    const auto floor = at({5.0f, 0.0f, 9.5f});
    EXPECT_GT(inside.r, inside.g + 40) << int(inside.r) << " " << int(inside.g);
    EXPECT_LT(luminance(beyond), 10);
    EXPECT_GT(comingIn.r, comingIn.g + 40) << int(comingIn.r) << " " << int(comingIn.g);
    EXPECT_GT(floor.g, floor.b + 20);  // floor-coloured beside it
}
