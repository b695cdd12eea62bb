#pragma once
#include "platform/camera/AxisState.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace hideout {

// Makes the VirtualCamera on the same object orbit a target: at `radius` from target + targetOffset,
// pitched by the vertical axis (positive looks down from above) and turned by the horizontal axis
// (world yaw, clockwise seen from above), always looking at target + targetOffset.
class OrbitalFollow final : public Component {
public:
    OrbitalFollow();

    Ref<Transform> target; // empty: the virtual camera's follow target
    float radius = 5.0f;
    Vector3 targetOffset = Vector3::zero();
    AxisState horizontal{0.0f, -180.0f, 180.0f, true};
    AxisState vertical{10.0f, -70.0f, 70.0f, false};

    // Moves both axes by their input over `deltaTime` and brings them back into range. The camera
    // step calls it with the frame's game time.
    void UpdateAxes(float deltaTime);
    Quaternion orbitRotation() const;
};

} // namespace hideout
