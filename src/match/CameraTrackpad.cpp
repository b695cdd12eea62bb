#include "match/CameraTrackpad.h"

#include "match/JoystickTouchTracker.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace hideout {

Vector2 CameraTrackpad::Delta() { return deltaFrame_ == Time::frameCount() ? delta_ : Vector2::zero(); }

void CameraTrackpad::OnPointerDown(PointerEventData& eventData) {
    if (eventData.pointerId == JoystickTouchTracker::ActiveFingerId) return;
    if (_trackpadFingerId != JoystickTouchTracker::kNone) return;
    _trackpadFingerId = eventData.pointerId;
    delta_ = Vector2::zero();
    deltaFrame_ = -1;
    isActive_ = true;
    Log::Info("Trackpad: tracking pointer " + std::to_string(_trackpadFingerId));
}

void CameraTrackpad::OnDrag(PointerEventData& eventData) {
    if (_trackpadFingerId == JoystickTouchTracker::kNone || eventData.pointerId != _trackpadFingerId) return;
    if (eventData.pointerId == JoystickTouchTracker::ActiveFingerId) {
        ResetTrackpad();
        return;
    }
    Vector2 d(eventData.delta.x * sensitivityX, eventData.delta.y * sensitivityY);
    if (invertX) d.x = -d.x;
    if (invertY) d.y = -d.y;
    if (!Mathf::IsFinite(d)) return;
    delta_ = d;
    deltaFrame_ = Time::frameCount();
}

void CameraTrackpad::OnPointerUp(PointerEventData& eventData) {
    if (_trackpadFingerId == JoystickTouchTracker::kNone || eventData.pointerId != _trackpadFingerId) return;
    ResetTrackpad();
    Log::Info("Trackpad: released");
}

void CameraTrackpad::OnDisable() { ResetTrackpad(); }

void CameraTrackpad::ResetTrackpad() {
    _trackpadFingerId = JoystickTouchTracker::kNone;
    delta_ = Vector2::zero();
    deltaFrame_ = -1;
    isActive_ = false;
}

} // namespace hideout
