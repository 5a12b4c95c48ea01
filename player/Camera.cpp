/*
 * Keeps the free camera as a position, unit direction and distance, and moves it by timed glides.
 * A start function sets the camera and its target, glideStep then closes the gap frame by frame
 * while holding the looked-at point, and the apply functions turn the result into a GL view.
 */
#include "Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {
float length(const Vector3& v) {
    return std::sqrt(v.dot(v));
}
}  // namespace

void Camera::lookAt(const Vector3& point) {
    direction = point - position;
    distance = length(direction);
    // Aiming at the camera's own position keeps the old direction, which avoids a division by
    // zero.
    if (distance != 0) direction = direction * (1.0f / distance);
}

Vector3 Camera::lookedAt() const {
    return position + direction * distance;
}

void startFlyIn(Camera& camera, CameraGlide& glide, int width, int heigth) {
    const float m = static_cast<float>(std::max(width, heigth));
    // Path and speed both scale with m, so the fly-in lasts about 1.2 seconds on any real floor:
    // 4.03m at m/300 per millisecond.
    glide.target = {0, m, m};
    glide.speed = m * 0.0033333334f;
    glide.active = true;
    glide.started = false;
    camera.position = {0, 5 * m, 1.5f * m};
    camera.lookAt({0, 0, 0});
}

void startPushBack(Camera& camera, CameraGlide& glide, int width, int heigth) {
    // Taken before the move, since lookedAt() depends on position.
    const Vector3 p = camera.lookedAt();
    glide.target = camera.position;
    camera.position += Vector3(0.05f * width, 0.05f * width, 0.05f * heigth);
    camera.lookAt(p);
    glide.speed = 0.01f;
    glide.active = true;
    glide.started = false;
}

void glideStep(Camera& camera, CameraGlide& glide, int dt) {
    if (!glide.active) return;
    if (!glide.started) {
        glide.started = true;
        return;
    }
    const Vector3 p = camera.lookedAt();
    const float step = dt * glide.speed;
    const Vector3 toTarget = glide.target - camera.position;
    const float remaining = length(toTarget);
    // A step that would overshoot lands exactly on the target and ends the glide.
    if (step > remaining) {
        camera.position = glide.target;
        glide.active = false;
        glide.started = true;
    } else if (remaining > 0) {
        camera.position += toTarget * (step / remaining);
    }
    camera.lookAt(p);
}

FollowView followView(const Vector3& head, float headingDegrees, int width, int heigth) {
    const float h = headingDegrees * 3.14159265358979323846f / 180.0f;
    const Vector3 forward(-std::sin(h), 0, -std::cos(h));
    const float d = 0.4f * static_cast<float>(std::max(width, heigth));
    // Heading 0 on a 30 x 20 floor gives d = 12, so the eye is at head + (0, 12, 12).
    return {head - forward * d + Vector3(0, d, 0), head + forward};
}

void applyFollowCamera(const Vector3& head, float headingDegrees, int width, int heigth) {
    const FollowView v = followView(head, headingDegrees, width, heigth);
    gluLookAt(v.eye.x, v.eye.y, v.eye.z, v.centre.x, v.centre.y, v.centre.z, 0, 1, 0);
}

void applyFreeCamera(const Camera& camera, float pitch, float yaw, bool relativeInput) {
    const Vector3 c = camera.lookedAt();
    gluLookAt(camera.position.x, camera.position.y, camera.position.z, c.x, c.y, c.z, 0, 1, 0);
    // Multiplied after the view, these turn the world about its origin, yaw first.
    glRotatef(pitch, 1, 0, 0);
    if (relativeInput) glRotatef(yaw, 0, 1, 0);
}
