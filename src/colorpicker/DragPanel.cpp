/*
 * Moves the picker window by its handle and closes it by its button, both looking up the picker
 * among their parents when the event arrives.
 */
#include "colorpicker/DragPanel.h"

#include "colorpicker/ColorPicker.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void DragPanel::OnCreate() {
    rect_ = RectTransform::Of(gameObject());
    if (RectTransform* r = rect_.get()) body_ = r->parentRect();
}

void DragPanel::OnDrag(PointerEventData& eventData) {
    ColorPicker* picker = GetComponentInParent<ColorPicker>();
    RectTransform* body = body_.get();
    if (!picker || !body || !picker->draggable) return;
    // Shifts by the event's delta instead of placing the window at the pointer, so it does not
    // jump when a drag begins.
    body->SetPosition(body->position() + eventData.delta);
}

void CloseButton::OnCreate() {
    if (auto* button = GetComponent<Button>()) button->onClick.Subscribe(this, &CloseButton::OnClick);
}

void CloseButton::OnDestroy() {
    if (auto* button = GetComponent<Button>()) button->onClick.Unsubscribe(this, &CloseButton::OnClick);
}

void CloseButton::OnClick() {
    if (ColorPicker* picker = GetComponentInParent<ColorPicker>()) picker->Close();
}

} // namespace hideout
