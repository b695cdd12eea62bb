#include "match/JoystickTouchTracker.h"

namespace hideout {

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
