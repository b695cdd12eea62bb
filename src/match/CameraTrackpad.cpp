/*
 * Turns one finger's drag, or a gamepad stick, into a camera delta that is read through the static
 * Delta. Both sources write the same delta_ and stamp it with the frame number, and steering_
 * tells which of them made the pad active. A finger takes over from the stick when it is pressed,
 * and while it is held Steer returns at once.
 */
#include "match/CameraTrackpad.h"

#include "match/JoystickTouchTracker.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace hideout {

// Nothing clears delta_ when a frame ends; the frame stamp alone makes an old value read as zero.
Vector2 CameraTrackpad::Delta() { return deltaFrame_ == Time::frameCount() ? delta_ : Vector2::zero(); }

void CameraTrackpad::Steer(Vector2 stick, float deltaTime) {
    const bool fingerOn = isActive_ && !steering_;
    if (fingerOn) return;
    // Written as a negated comparison so that a NaN deltaTime is refused as well.
    if (!Mathf::IsFinite(stick) || stick.sqrMagnitude() == 0.0f || !(deltaTime > 0.0f)) {
        if (steering_) {
            steering_ = false;
            isActive_ = false;
            delta_ = Vector2::zero();
            deltaFrame_ = -1;
        }
        return;
    }
    // The same scale as a finger's drag at the default sensitivity.
    constexpr float kSensitivity = 0.2f;
    steering_ = true;
    isActive_ = true;
    // Full tilt at 60 frames a second gives 900 / 60 * 0.2 = 3 for the frame. Scaling by deltaTime
    // keeps the turn per second equal at other frame rates.
    delta_ = stick * (kStickPixelsPerSecond * deltaTime * kSensitivity);
    deltaFrame_ = Time::frameCount();
}

void CameraTrackpad::OnPointerDown(PointerEventData& eventData) {
    if (eventData.pointerId == JoystickTouchTracker::ActiveFingerId) return;
    if (_trackpadFingerId != JoystickTouchTracker::kNone) return;
    steering_ = false;
    _trackpadFingerId = eventData.pointerId;
    delta_ = Vector2::zero();
    deltaFrame_ = -1;
    isActive_ = true;
    Log::Info("Trackpad: tracking pointer " + std::to_string(_trackpadFingerId));
}

void CameraTrackpad::OnDrag(PointerEventData& eventData) {
    if (_trackpadFingerId == JoystickTouchTracker::kNone || eventData.pointerId != _trackpadFingerId) return;
    // The joystick may have claimed this pointer after the press was accepted, so ownership is
    // tested on every drag.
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
    steering_ = false;
    _trackpadFingerId = JoystickTouchTracker::kNone;
    delta_ = Vector2::zero();
    deltaFrame_ = -1;
    isActive_ = false;
}

} // namespace hideout
