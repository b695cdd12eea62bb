#include "match/JoystickTouchTracker.h"

#include "platform/core/StaticReset.h"

namespace hideout {

// Defined here with its reset, so that every user of it links it.
int JoystickTouchTracker::ActiveFingerId = kNone;

namespace {
const bool registered = StaticReset::Register([] { JoystickTouchTracker::ActiveFingerId = JoystickTouchTracker::kNone; });
} // namespace

void JoystickTouchTracker::OnPointerDown(PointerEventData& eventData) {
    // The stick follows its first pointer only; so does the record.
    if (_fingerId != kNone) return;
    _fingerId = eventData.pointerId;
    ActiveFingerId = _fingerId;
}

void JoystickTouchTracker::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != _fingerId) return;
    _fingerId = kNone;
    ActiveFingerId = kNone;
}

void JoystickTouchTracker::OnDisable() {
    // A hidden stick gets no pointer-up: forget the finger now.
    if (_fingerId != kNone && ActiveFingerId == _fingerId) ActiveFingerId = kNone;
    _fingerId = kNone;
}

} // namespace hideout
