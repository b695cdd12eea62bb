#pragma once
#include <cstdint>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

namespace hideout {

// What the main camera sees, handed to the renderer every frame by the camera module.
struct RenderView {
    Matrix4x4 worldToCamera = Matrix4x4::identity(); // engine view: camera at the origin looking +z
    float fieldOfView = 60.0f;                       // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f}; // normalized, bottom-left origin
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view height
    uint32_t cullingMask = 0xFFFFFFFFu; // layers drawn

    // Camera at `position` turned by `rotation` (its forward is where it looks).
    static RenderView FromPose(const Vector3& position, const Quaternion& rotation);

    // The GL clip transform: projection times the engine view with its z flipped into GL's
    // right-handed view space. The only place where handedness changes.
    Matrix4x4 GlViewProjection(float aspect) const;
    Matrix4x4 GlProjection(float aspect) const;
    static Matrix4x4 ToGlView(const Matrix4x4& worldToCamera);
    Vector3 cameraPosition() const;
};

} // namespace hideout
