#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class Texture2D;
class Transform;
class VirtualCamera;

// Turns a camera target by the mouse (always with a locked cursor, or while an orbit button is
// held), smooths the angles and can turn the character with the camera.
class ThirdPersonCameraController : public Component {
public:
    enum class OrbitMode { AlwaysOn = 0, ClickDrag = 1 };

    Ref<VirtualCamera> trackingCamera;
    Ref<Transform> cameraTarget;
    OrbitMode orbitMode = OrbitMode::ClickDrag;
    int orbitMouseButton = 1;
    int secondaryOrbitButton = -1;
    std::shared_ptr<Texture2D> orbitCursorTexture;
    float horizontalSensitivity = 200.0f;
    float verticalSensitivity = 150.0f;
    float dragSensitivityMultiplier = 0.4f;
    float minVerticalAngle = -30.0f;
    float maxVerticalAngle = 70.0f;
    bool enableSmoothing = true;
    float smoothSpeed = 12.0f;
    bool rotatePlayerWithCamera = true;
    float playerRotationSpeed = 10.0f;
    bool lockCursorOnStart = true;

    bool IsOrbiting() const { return _isOrbiting; }
    void SetYaw(float yaw);
    void SetPitch(float pitch);
    float GetYaw() const { return _yaw; }
    float GetPitch() const { return _pitch; }
    float targetYaw() const { return _targetYaw; }
    float targetPitch() const { return _targetPitch; }

protected:
    void Start() override;
    void Update() override;

private:
    void ClickDragStep(float dt);
    void AlwaysOnStep(float dt);

    float _yaw = 0.0f, _pitch = 0.0f;
    float _targetYaw = 0.0f, _targetPitch = 0.0f;
    bool _isOrbiting = false;
    bool _cursorWasSwapped = false;
};

} // namespace hideout
