/*
 * Turns left clicks and calls to Press into onClick while the button is active, enabled and
 * interactable.
 */
#include "platform/ui/Button.h"

namespace hideout {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

} // namespace hideout
