#pragma once

// The preview's virtual trackball: a drag over the pane turns the level as
// if it were a ball of radius 0.8 under the pointer in a [-1, 1] square
// (a hyperbolic sheet beyond the ball's rim, so drags far out still turn).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

class Trackball {
public:
    int width = 1, height = 1;  // the pane in pixels
    Quaternion curQuat;         // the orientation so far
    Quaternion lastQuat;        // the turn of the last drag step
    int lastX = 0, lastY = 0;
    bool changed = false;  // the last step turned the ball

    void setSize(int w, int h) {
        width = w;
        height = h;
    }
    // A new level or the first show: no turn at all.
    void reset() { curQuat = lastQuat = Quaternion(); }
    void startDrag(int x, int y) {
        lastX = x;
        lastY = y;
    }
    // The pointer moved to (x, y) during a drag.
    void dragTo(int x, int y);

    // The turn that takes window point (x0, y0) to (x1, y1).
    Quaternion rotationBetween(int x0, int y0, int x1, int y1) const;
    // b after a (the Hamilton product b·a). Every 98th addition brings the
    // result back near unit length by dividing by its squared length.
    Quaternion add(const Quaternion& a, const Quaternion& b);
    // The rotation matrix of curQuat, column-major for glMultMatrixf; the
    // scene is multiplied by its transpose.
    void transposedMatrix(float m[16]) const;

private:
    int additions_ = 0;  // additions since the last renormalisation
};
