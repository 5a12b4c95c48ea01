/*
 * Draws the start marker with two GLU quadrics, made at the first render() and freed in the
 * destructor.
 */
#include "SnakeStartMarker.h"

#include "TextureMapping.h"

SnakeStartMarker::SnakeStartMarker(float px, float py, float pz, float headingDegrees)
    : heading(headingDegrees) {
    x = px;
    y = py;
    z = pz;
}

SnakeStartMarker::~SnakeStartMarker() {
    if (disk_) gluDeleteQuadric(disk_);
    if (cone_) gluDeleteQuadric(cone_);
}

void SnakeStartMarker::render(float) {
    if (!disk_) disk_ = gluNewQuadric();
    if (!cone_) cone_ = gluNewQuadric();
    glPushAttrib(GL_CURRENT_BIT);
    glPushMatrix();
    if (isSelected)
        glColor3f(1, 0, 0);
    else
        glColor3f(1, 0.5f, 0.5f);
    syncColorMaterial();
    // The disk stands upright with radius 0.8, so this lift puts its lowest edge at y.
    glTranslatef(0, 0.8f, 0);
    glTranslatef(x, y, z);
    // Called after the translation, so the marker turns about its own axis and stays in place.
    glRotatef(heading, 0, 1, 0);
    gluDisk(disk_, 0, 0.8, 12, 1);
    // The cone points along the heading: 2 units down the marker's -z axis.
    glRotatef(180, 0, 1, 0);
    gluCylinder(cone_, 0.8, 0, 2, 12, 1);
    glPopMatrix();
    glPopAttrib();
}
