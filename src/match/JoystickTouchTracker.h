#pragma once
#include <climits>

#include "platform/core/Component.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

// Sits on the movement joystick and records which pointer holds it, so the camera trackpad can
// ignore that finger.
class JoystickTouchTracker : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // No pointer. Pointer ids are fingers (0 and up) and mouse buttons (-1 to -3), so -1 is taken.
    static constexpr int kNone = INT_MIN;
    static int ActiveFingerId;

    JoystickTouchTracker() { receivesFrameSteps_ = false; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    int _fingerId = kNone;
};

} // namespace hideout
