#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderView.h"

namespace hideout {

// A real camera: what its transform sees through a lens onto a part of the screen.
// Screen points are pixels from the bottom-left corner of the screen (Screen::width/height);
// viewport points are 0..1 across the camera's own rect. In both, z is the depth in world units
// along the camera's forward (negative behind it).
class Camera final : public Component {
public:
    Camera();

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // normalised part of the screen
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view height in world units
    uint32_t cullingMask = 0xFFFFFFFFu; // layers drawn

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera, else null.
    static Camera* main();
    // Every enabled camera of the current engine, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Engine view space: the camera at the origin looking along +z, y up, x right (left-handed).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // GL clip space from the engine view space above (the z flip is folded in).
    Matrix4x4 projectionMatrix() const;
    // What the renderer needs to draw what this camera sees.
    RenderView renderView() const;

    // Rays start on the near plane.
    Ray ScreenPointToRay(const Vector3& screenPixel) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // The point at depth z along forward that shows at (x, y).
    Vector3 ScreenToWorldPoint(const Vector3& screenPixel) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPixel) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half-size of the view at depth 1 (perspective) or in world units (orthographic).
    Vector3 ViewHalfSize() const;
};

} // namespace hideout
