#include "cameras/OrbitCameraDragController.h"

#include "match/CameraTrackpad.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace hideout {

void OrbitCameraDragController::OnCreate() {
    if (!orbitalFollow)
        if (VirtualCamera* cam = orbitCamera.get()) orbitalFollow = cam->GetComponent<OrbitalFollow>();
    if (!orbitalFollow && orbitCamera) Log::Error("[OrbitCameraDragController] OrbitalFollow component not found on the orbit camera.");
}

void OrbitCameraDragController::LateUpdate() {
    if (!orbitalFollow)
        if (VirtualCamera* cam = orbitCamera.get()) orbitalFollow = cam->GetComponent<OrbitalFollow>();
    OrbitalFollow* orbit = orbitalFollow.get();
    if (!orbit) return;
    if (!aligned_) {
        aligned_ = true;
        if (Transform* behind = startBehind.get()) orbit->horizontal.value = behind->eulerAngles().y;
    }
    if (!CameraTrackpad::IsActive()) return;
    const Vector2 delta = CameraTrackpad::Delta();
    orbit->horizontal.value += delta.x * horizontalSpeed;
    orbit->horizontal.Validate();
    orbit->vertical.value = Mathf::Clamp(orbit->vertical.value - delta.y * verticalSpeed, minVertical, maxVertical);
}

} // namespace hideout
