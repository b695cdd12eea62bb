#pragma once
#include <climits>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

// An invisible area that turns one finger's drag into a camera-orbit delta. The joystick's finger
// is ignored; a second finger is ignored while one is tracked.
class CameraTrackpad : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float sensitivityX = 0.2f;
    float sensitivityY = 0.2f;
    bool invertX = false;
    bool invertY = false;

    CameraTrackpad() { receivesFrameSteps_ = false; }

    // A finger is being tracked.
    static bool IsActive();
    // The drag reported in this frame, scaled; zero in a frame without a drag report, so a
    // resting finger does not keep the camera turning.
    static Vector2 Delta();
    int trackedFingerId() const { return _trackpadFingerId; }
    // A gamepad stick (each axis -1..1) turning the camera while no finger is on the trackpad: it
    // reads as a drag of kStickPixelsPerSecond at full tilt. Call once a frame.
    static void Steer(Vector2 stick, float deltaTime);
    static constexpr float kStickPixelsPerSecond = 900.0f;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void ResetTrackpad();

    int _trackpadFingerId = INT_MIN; // JoystickTouchTracker::kNone
};

} // namespace hideout
