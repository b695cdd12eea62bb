#pragma once
#include "platform/ui/Joystick.h"

namespace hideout {

// The movement stick of the match: fades between an idle and an active opacity.
class FadingJoystick : public Joystick {
public:
    float idleAlpha = 0.35f;
    float activeAlpha = 1.0f;
    float fadeSpeed = 10.0f;

    float targetAlpha() const { return targetAlpha_; }
    // Zero input, handle at the centre, fading back to idle.
    void ResetInput();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;

private:
    float targetAlpha_ = 0.35f;
};

} // namespace hideout
