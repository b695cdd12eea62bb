/*
 * Turns mouse movement into a view direction for the transform that the virtual camera follows.
 * Each Update first runs the step for the orbit mode, which changes only the target angles and the
 * cursor; then the current angles ease towards the targets, or take them over at once, and are
 * written to cameraTarget. SetYaw and SetPitch write both pairs, so the view jumps there without
 * easing. If asked to, the object itself then turns after the yaw.
 */
#include "cameras/ThirdPersonCameraController.h"

#include <cmath>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Cursor.h"

namespace hideout {

namespace {
// Difference b - a wrapped into -180..180.
float WrappedDelta(float a, float b) {
    // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10 it
    // gives -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
} // namespace

void ThirdPersonCameraController::SetYaw(float yaw) { _targetYaw = _yaw = yaw; }

void ThirdPersonCameraController::SetPitch(float pitch) {
    _targetPitch = _pitch = Mathf::Clamp(pitch, minVerticalAngle, maxVerticalAngle);
}

void ThirdPersonCameraController::Start() {
    // The view starts in the direction the object faces, with current and target equal so that
    // nothing eases in the first frame.
    _yaw = _targetYaw = transform()->eulerAngles().y;
    _pitch = _targetPitch = 0.0f;
    if (orbitMode == OrbitMode::AlwaysOn && lockCursorOnStart) {
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
    }
    if (!trackingCamera) Log::Warning("[ThirdPersonCameraController] The tracking camera is not assigned.");
    if (!cameraTarget)
        Log::Warning(
            "[ThirdPersonCameraController] CameraTarget is not assigned. Create an empty child at chest/head "
            "height and assign it here.");
    if (VirtualCamera* cam = trackingCamera.get()) cam->follow = cameraTarget;
}

void ThirdPersonCameraController::ClickDragStep(float dt) {
    // A negative secondary button means there is none.
    const bool held =
        Input::GetMouseButton(orbitMouseButton) || (secondaryOrbitButton >= 0 && Input::GetMouseButton(secondaryOrbitButton));
    if (held && !_isOrbiting) {
        _isOrbiting = true;
        if (orbitCursorTexture) {
            Cursor::SetCursor(orbitCursorTexture, Vector2::zero());
            _cursorWasSwapped = true;
        }
    } else if (!held && _isOrbiting) {
        _isOrbiting = false;
        // The flag remembers that the cursor was really swapped, so the default comes back even if
        // the texture field has been emptied during the drag.
        if (_cursorWasSwapped) {
            Cursor::SetCursor(nullptr, Vector2::zero());
            _cursorWasSwapped = false;
        }
    }
    if (!_isOrbiting) return;
    _targetYaw += dragSensitivityMultiplier * dt * (Input::GetAxis("Mouse X") * horizontalSensitivity);
    _targetPitch = Mathf::Clamp(_targetPitch - dragSensitivityMultiplier * dt * (Input::GetAxis("Mouse Y") * verticalSensitivity),
                                minVerticalAngle, maxVerticalAngle);
}

void ThirdPersonCameraController::AlwaysOnStep(float dt) {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Cursor::SetLockState(CursorLockMode::None);
        Cursor::SetVisible(true);
    } else if (Input::GetMouseButtonDown(0) && Cursor::lockState() != CursorLockMode::Locked) {
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
    }
    // Checked after the keys, so Escape stops the turning in the same frame. The mouse moves the
    // view only while the cursor is locked.
    if (Cursor::lockState() != CursorLockMode::Locked) return;
    // The target yaw is not wrapped and may pass 360; WrappedDelta copes with that when smoothing.
    _targetYaw += Input::GetAxis("Mouse X") * horizontalSensitivity * dt;
    _targetPitch =
        Mathf::Clamp(_targetPitch - Input::GetAxis("Mouse Y") * verticalSensitivity * dt, minVerticalAngle, maxVerticalAngle);
}

void ThirdPersonCameraController::Update() {
    const float dt = Time::deltaTime();
    if (orbitMode == OrbitMode::ClickDrag)
        ClickDragStep(dt);
    else
        AlwaysOnStep(dt);

    if (enableSmoothing) {
        const float t = Mathf::Clamp01(smoothSpeed * dt);
        // Yaw takes the shorter way round, while pitch stays between its limits and needs no
        // wrapping. The factor is held to 1, so a long frame lands on the target instead of
        // passing it.
        _yaw += WrappedDelta(_yaw, _targetYaw) * t;
        _pitch += (_targetPitch - _pitch) * t;
    } else {
        _yaw = _targetYaw;
        _pitch = _targetPitch;
    }
    if (Transform* target = cameraTarget.get()) target->SetRotation(Quaternion::Euler(_pitch, _yaw, 0.0f));
    if (rotatePlayerWithCamera) {
        // Only the yaw is used, so the object stays upright when the camera looks up or down.
        const Quaternion want = Quaternion::Euler(0.0f, _yaw, 0.0f);
        transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), want, Mathf::Clamp01(playerRotationSpeed * dt)));
    }
}

} // namespace hideout
