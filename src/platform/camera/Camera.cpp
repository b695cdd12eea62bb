/*
 * Converts points between screen, viewport and world space, and builds the matrices and render
 * view of a camera. A screen point becomes a viewport point, ViewHalfSize scales that to an offset
 * in camera space, and the transform's rotation and position carry it into the world;
 * WorldToScreenPoint takes the same path backwards. Enabling and disabling keep the camera listed
 * in CameraSystem, which is where main and allCameras look.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderView.h"

namespace hideout {

Camera::Camera() { receivesFrameSteps_ = false; }

void Camera::OnEnable() { CameraSystem::Get().Add(this); }

void Camera::OnDisable() {
    // Find gives null when there is no current engine or no system, and then there is no list to
    // leave.
    if (auto* system = CameraSystem::Find()) system->Remove(this);
}

Camera* Camera::main() {
    const auto& cameras = allCameras();
    for (Camera* c : cameras)
        if (c->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    static const std::vector<Camera*> none;
    auto* system = CameraSystem::Find();
    return system ? system->cameras() : none;
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(rect.width * Screen::width())); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(rect.height * Screen::height())); }

float Camera::aspect() const {
    const float w = rect.width * static_cast<float>(Screen::width());
    const float h = rect.height * static_cast<float>(Screen::height());
    // A rect or screen without area has no ratio; 1 avoids a division by zero.
    return w > 0.0f && h > 0.0f ? w / h : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale is fixed at one so that a scaled object does not stretch the view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const { return renderView().GlProjection(aspect()) * Matrix4x4::Scale({1.0f, 1.0f, -1.0f}); }

RenderView Camera::renderView() const {
    RenderView view;
    view.worldToCamera = worldToCameraMatrix();
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClipPlane;
    view.farClip = farClipPlane;
    view.viewport = rect;
    view.orthographic = orthographic;
    view.orthographicSize = orthographicSize;
    view.cullingMask = cullingMask;
    return view;
}

Vector3 Camera::ViewHalfSize() const {
    // At 60 degrees the half-height is tan(30) = 0.577 at depth 1; with an aspect of 2 the
    // half-width is 1.155.
    const float h = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {h * aspect(), h, 0.0f};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    const float w = rect.width * static_cast<float>(Screen::width());
    const float h = rect.height * static_cast<float>(Screen::height());
    return {w > 0.0f ? (p.x - rect.x * Screen::width()) / w : 0.0f, h > 0.0f ? (p.y - rect.y * Screen::height()) / h : 0.0f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {(rect.x + v.x * rect.width) * w, (rect.y + v.y * rect.height) * h, v.z};
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Vector3 half = ViewHalfSize();
    // Maps 0..1 across the view to -1..1 about its centre, so x = 0.75 lies half of the half-width
    // to the right.
    const float nx = (2.0f * v.x - 1.0f) * half.x, ny = (2.0f * v.y - 1.0f) * half.y;
    const Quaternion rot = transform()->rotation();
    const Vector3 pos = transform()->position();
    if (orthographic) return Ray(pos + rot * Vector3(nx, ny, nearClipPlane), rot * Vector3::forward());
    const Vector3 dir(nx, ny, 1.0f);
    // dir has a z of 1, so multiplying it by nearClipPlane puts the origin exactly on the near
    // plane.
    return Ray(pos + rot * (dir * nearClipPlane), rot * dir);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Vector3 half = ViewHalfSize();
    float nx = (2.0f * v.x - 1.0f) * half.x, ny = (2.0f * v.y - 1.0f) * half.y;
    // A perspective view widens with depth, so the offsets for depth 1 grow by v.z. An
    // orthographic view is equally wide at every depth.
    if (!orthographic) nx *= v.z, ny *= v.z;
    return transform()->position() + transform()->rotation() * Vector3(nx, ny, v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector3 local = transform()->rotation().Inverse() * (worldPoint - transform()->position());
    const Vector3 half = ViewHalfSize();
    float depth = 1.0f;
    if (!orthographic) {
        // A point in the camera's own plane has no image; keep the result finite.
        depth = std::fabs(local.z) < 1e-7f ? std::copysign(1e-7f, local.z) : local.z;
    }
    // Behind a perspective camera the negative depth mirrors the image: with half.x 1, local (1,
    // 0, -2) gives x = 0.25 although it lies to the right. Callers must check the returned z,
    // which keeps the true sign.
    return {0.5f + 0.5f * local.x / (half.x * depth), 0.5f + 0.5f * local.y / (half.y * depth), local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

} // namespace hideout
