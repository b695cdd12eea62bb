/*
 * Builds the camera matrices, staying in the engine's +z-forward view until ToGlView mirrors z.
 */
#include "platform/render/RenderView.h"

#include <algorithm>

namespace hideout {

RenderView RenderView::FromPose(const Vector3& position, const Quaternion& rotation) {
    RenderView v;
    v.worldToCamera = Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
    return v;
}

Matrix4x4 RenderView::ToGlView(const Matrix4x4& worldToCamera) {
    // A point 5 units ahead has z = 5 in engine view and z = -5 here, as GL looks down -z.
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

Matrix4x4 RenderView::GlProjection(float aspect) const {
    const float a = aspect > 0.0f ? aspect : 1.0f;
    // Keeps n above zero and f beyond n, so neither projection divides by zero.
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), a, n, f);
}

Matrix4x4 RenderView::GlViewProjection(float aspect) const { return GlProjection(aspect) * ToGlView(worldToCamera); }

Vector3 RenderView::cameraPosition() const { return worldToCamera.inverse().GetPosition(); }

} // namespace hideout
