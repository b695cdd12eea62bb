/*
 * Turns finger drags, or a gamepad stick while no finger holds the pad, into one camera delta kept
 * in a single static report. A press claims a pointer, its drags write the delta stamped with the
 * current frame, and release or disabling drops both the claim and the report. The stamp makes an
 * old delta read as zero without anyone clearing it.
 */
#include "match/CameraTrackpad.h"

#include "match/JoystickTouchTracker.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace hideout {
namespace {

// What the trackpads report, one for all of them.
struct Report {
    Vector2 delta;
    int64_t deltaFrame = -1;
    bool active = false;
    bool steering = false; // the stick, not a finger, made it active
};
Report report;

const bool registered = StaticReset::Register([] { report = Report{}; });

} // namespace

bool CameraTrackpad::IsActive() { return report.active; }

Vector2 CameraTrackpad::Delta() { return report.deltaFrame == Time::frameCount() ? report.delta : Vector2::zero(); }

void CameraTrackpad::Steer(Vector2 stick, float deltaTime) {
    // The stick sets active too, so the steering flag is what tells its own earlier report from a
    // finger's; a finger wins.
    const bool fingerOn = report.active && !report.steering;
    if (fingerOn) return;
    // Written as a negation so that a NaN time step is refused as well. Only a report the stick
    // made is cleared here.
    if (!Mathf::IsFinite(stick) || stick.sqrMagnitude() == 0.0f || !(deltaTime > 0.0f)) {
        if (report.steering) report = Report{};
        return;
    }
    // The same scale as a finger's drag at the default sensitivity.
    constexpr float kSensitivity = 0.2f;
    report.steering = true;
    report.active = true;
    // Full tilt for a 0.02 s frame gives 900 * 0.02 * 0.2 = 3.6.
    report.delta = stick * (kStickPixelsPerSecond * deltaTime * kSensitivity);
    report.deltaFrame = Time::frameCount();
}

void CameraTrackpad::OnPointerDown(PointerEventData& eventData) {
    if (eventData.pointerId == JoystickTouchTracker::ActiveFingerId) return;
    if (_trackpadFingerId != JoystickTouchTracker::kNone) return;
    _trackpadFingerId = eventData.pointerId;
    report = Report{};
    report.active = true;
    Log::Info("Trackpad: tracking pointer " + std::to_string(_trackpadFingerId));
}

void CameraTrackpad::OnDrag(PointerEventData& eventData) {
    if (_trackpadFingerId == JoystickTouchTracker::kNone || eventData.pointerId != _trackpadFingerId) return;
    // The joystick may claim this pointer after the press was accepted, so each drag checks again
    // and gives it up.
    if (eventData.pointerId == JoystickTouchTracker::ActiveFingerId) {
        ResetTrackpad();
        return;
    }
    Vector2 d(eventData.delta.x * sensitivityX, eventData.delta.y * sensitivityY);
    if (invertX) d.x = -d.x;
    if (invertY) d.y = -d.y;
    if (!Mathf::IsFinite(d)) return;
    report.delta = d;
    report.deltaFrame = Time::frameCount();
}

void CameraTrackpad::OnPointerUp(PointerEventData& eventData) {
    if (_trackpadFingerId == JoystickTouchTracker::kNone || eventData.pointerId != _trackpadFingerId) return;
    ResetTrackpad();
    Log::Info("Trackpad: released");
}

void CameraTrackpad::OnDisable() { ResetTrackpad(); }

void CameraTrackpad::ResetTrackpad() {
    _trackpadFingerId = JoystickTouchTracker::kNone;
    report = Report{};
}

} // namespace hideout
