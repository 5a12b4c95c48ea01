/*
 * Puts OpenGL's fixed-function state in place for drawing a level, and brackets floor drawing with
 * four clip planes.
 */
#include "GameFrame.h"

#include <GL/gl.h>
#include <GL/glu.h>

void beginGameFrame(float aspect) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setLitRenderState();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 0.5, 1000.0);
    glMatrixMode(GL_MODELVIEW);
}

void setLitRenderState() {
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void beginFloorClip(int width, int heigth) {
    // Slightly more than one half, which leaves a thin margin: a width of 20 keeps x within about
    // 10.05 of the centre. A plane keeps the points where ax + by + cz + d >= 0.
    const double k = 100.0 / 199.0;
    const GLdouble planes[4][4] = {
        {1, 0, 0, k * width}, {-1, 0, 0, k * width}, {0, 0, -1, k * heigth}, {0, 0, 1, k * heigth}};
    for (int i = 0; i < 4; ++i) {
        glClipPlane(GL_CLIP_PLANE0 + i, planes[i]);
        glEnable(GL_CLIP_PLANE0 + i);
    }
}

void endFloorClip() {
    for (int i = 0; i < 4; ++i) glDisable(GL_CLIP_PLANE0 + i);
}
