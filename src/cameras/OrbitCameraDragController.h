#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class OrbitalFollow;
class Transform;
class VirtualCamera;

// Turns the orbit of a virtual camera by the drags of the camera trackpad.
class OrbitCameraDragController : public Component {
public:
    Ref<VirtualCamera> orbitCamera;
    float horizontalSpeed = 1.0f;
    float verticalSpeed = 1.0f;
    float minVertical = -70.0f;
    float maxVertical = 70.0f;
    Ref<OrbitalFollow> orbitalFollow;
    // When set, the first frame turns the orbit behind this transform (the character at its spawn).
    Ref<Transform> startBehind;

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    bool aligned_ = false;
    bool dragging_ = false; // traced when a trackpad drag ends
    float dragStartYaw_ = 0.0f, dragStartPitch_ = 0.0f;
};

} // namespace hideout
