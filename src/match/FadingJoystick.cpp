/*
 * Adds a fade to the base joystick: press, release and reset only choose targetAlpha_, and Update
 * moves the canvas group's opacity towards it.
 */
#include "match/FadingJoystick.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"

namespace hideout {

void FadingJoystick::Start() {
    targetAlpha_ = idleAlpha;
    SetOpacity(idleAlpha);
}

void FadingJoystick::ResetInput() {
    Joystick::ResetInput();
    targetAlpha_ = idleAlpha;
}

void FadingJoystick::OnPointerDown(PointerEventData& eventData) {
    targetAlpha_ = activeAlpha;
    Joystick::OnPointerDown(eventData);
}

void FadingJoystick::OnPointerUp(PointerEventData& eventData) {
    // Another finger's release must not drop the held stick.
    if (eventData.pointerId != heldPointerId()) return;
    ResetInput();
}

void FadingJoystick::Update() {
    Joystick::Update();
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        // A share of the remaining gap: speed 10 over 0.02 s gives 0.2, so 0.35 heading for 1
        // moves to 0.48. The clamp stops a long frame from overshooting.
        const float t = Mathf::Clamp01(fadeSpeed * Time::deltaTime());
        group->alpha += (targetAlpha_ - group->alpha) * t;
    }
}

} // namespace hideout
