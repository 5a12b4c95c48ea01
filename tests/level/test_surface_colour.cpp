// A floor drawn after an item keeps its own colour under colour tracking.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "Item.h"
#include "LevelFloor.h"
#include "OffscreenGL.h"

class SurfaceColour : public OffscreenGLTest {};

TEST_F(SurfaceColour, ItemColourDoesNotTintTheNextSurface) {
    glEnable(GL_DEPTH_TEST);  // the slab's top face covers its bottom
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const float towardsViewer[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(90, 1, 0, 0);  // look straight down on the floor

    Item item(5, 0, 5, ITEM_NORMAL, true);  // cyan
    item.prepareGL();
    LevelFloor floor;
    glColor3f(1, 1, 1);
    // Two frames: the second floor comes after the first frame's item.
    for (int frame = 0; frame < 2; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        floor.render(1.0f);
        item.render(1.0f);
    }
    const auto p = gl().pixel(20, 20);  // floor only, far from the item
    EXPECT_GT(p.r, 200);
    EXPECT_NEAR(p.r, p.g, 3);
    EXPECT_NEAR(p.r, p.b, 3);
}
