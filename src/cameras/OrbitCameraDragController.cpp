/*
 * Turns trackpad movement into the horizontal and vertical angles of an orbital follow component,
 * once a frame in LateUpdate. Each frame finds the component if it is still missing, aligns the
 * orbit once, detects the start or end of a drag from the trackpad's active state and then applies
 * the movement. The angles at the start are kept for the trace at the end.
 */
#include "cameras/OrbitCameraDragController.h"

#include "match/CameraTrackpad.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace hideout {

void OrbitCameraDragController::OnCreate() {
    if (!orbitalFollow)
        if (VirtualCamera* cam = orbitCamera.get()) orbitalFollow = cam->GetComponent<OrbitalFollow>();
    if (!orbitalFollow && orbitCamera)
        Log::Error("[OrbitCameraDragController] OrbitalFollow component not found on the orbit camera.");
}

void OrbitCameraDragController::LateUpdate() {
    // Tried again here because the camera may be assigned after OnCreate; until it is found, the
    // alignment waits too.
    if (!orbitalFollow)
        if (VirtualCamera* cam = orbitCamera.get()) orbitalFollow = cam->GetComponent<OrbitalFollow>();
    OrbitalFollow* orbit = orbitalFollow.get();
    if (!orbit) return;
    if (!aligned_) {
        aligned_ = true;
        if (Transform* behind = startBehind.get()) orbit->horizontal.value = behind->eulerAngles().y;
    }
    const bool active = CameraTrackpad::IsActive();
    if (active && !dragging_) {
        dragging_ = true;
        dragStartYaw_ = orbit->horizontal.value;
        dragStartPitch_ = orbit->vertical.value;
    } else if (!active && dragging_) {
        dragging_ = false;
        auto r = [](float v) { return Trace::Round(v, 2); };
        // The turn is measured the short way round: from 350 to 10 degrees it is 20, not -340.
        Trace::Emit("camera_orbit", {{"horizontal", r(orbit->horizontal.value)},
                                     {"vertical", r(orbit->vertical.value)},
                                     {"turned", r(Mathf::DeltaAngle(dragStartYaw_, orbit->horizontal.value))},
                                     {"tilted", r(orbit->vertical.value - dragStartPitch_)}});
    }
    if (!active) return;
    const Vector2 delta = CameraTrackpad::Delta();
    orbit->horizontal.value += delta.x * horizontalSpeed;
    orbit->horizontal.Validate();
    // Subtracted, so a positive y movement lowers the angle. At 68 with a movement of -5 the sum
    // is 73 and the clamp leaves 70.
    orbit->vertical.value = Mathf::Clamp(orbit->vertical.value - delta.y * verticalSpeed, minVertical, maxVertical);
}

} // namespace hideout
