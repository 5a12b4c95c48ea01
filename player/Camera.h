#pragma once

#include "Vector3.h"

// The free camera: where it stands, the unit direction it looks in and how
// far away the point it looks at lies.
struct Camera {
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 1};
    float distance = 1;

    // Aims the camera at `point` from where it stands.
    void lookAt(const Vector3& point);
    // The point the camera looks at: position + distance x direction.
    Vector3 lookedAt() const;
};

// A glide of the free camera towards a target at a fixed speed. The first
// step after a start does not move.
struct CameraGlide {
    bool active = false;
    bool started = false;
    Vector3 target{0, 0, 0};
    float speed = 0;  // world units per millisecond
};

// Level fly-in over a floor of width x heigth: from (0, 5m, 1.5m) down to
// (0, m, m), m the larger side, at m/300 units per millisecond, looking at the
// floor's centre.
void startFlyIn(Camera& camera, CameraGlide& glide, int width, int heigth);
// Crash push-back: the camera jumps back by (0.05 width, 0.05 width,
// 0.05 heigth) and glides home at 0.01 units per millisecond, looking at the
// point it looked at before.
void startPushBack(Camera& camera, CameraGlide& glide, int width, int heigth);
// One glide step of dt milliseconds; ends exactly at the target.
void glideStep(Camera& camera, CameraGlide& glide, int dt);

// Eye and centre of the follow camera behind and above a head at `head`
// going along `headingDegrees`.
struct FollowView {
    Vector3 eye;
    Vector3 centre;
};
FollowView followView(const Vector3& head, float headingDegrees, int width, int heigth);

// The view transforms on the current model-view matrix (after identity).
void applyFollowCamera(const Vector3& head, float headingDegrees, int width, int heigth);
void applyFreeCamera(const Camera& camera, float pitch, float yaw, bool relativeInput);
