/*
 * Turns one pointer's position into a direction and moves the handle to match. OnPointerDown
 * claims the pointer in pointer_, OnDrag stores the shaped direction in input_, and OnPointerUp or
 * disabling clears both. Between holds, Update lets the handle follow the virtual joystick.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

RectTransform* Joystick::rectTransform() const { return GetComponent<RectTransform>(); }

RectTransform* Joystick::area() const {
    if (RectTransform* bg = background.get()) return bg;
    return GetComponent<RectTransform>();
}

Vector2 Joystick::Shape(Vector2 v) const {
    if (!Mathf::IsFinite(v)) return Vector2::zero();
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    const float m = v.magnitude();
    // Beyond the dead zone the value is not rescaled: with deadZone 0.2 a length of 0.25 stays
    // 0.25, while 2 is cut to 1.
    if (m <= deadZone || m <= 0.0f) return Vector2::zero();
    if (m > 1.0f) v = v / m;
    return v;
}

Vector2 Joystick::Direction() const {
    if (isHeld()) return input_;
    return Shape(Input::VirtualJoystick());
}

void Joystick::PlaceHandle(const Vector2& direction) {
    RectTransform* h = handle.get();
    RectTransform* bg = area();
    if (!h || !bg) return;
    const Vector2 radius = bg->rect().size() * 0.5f;
    h->anchorMin = h->anchorMax = Vector2(0.5f, 0.5f);
    // With a 200 x 200 background and handleRange 1, direction (0.5, 0) puts the handle 50 units
    // right of the centre.
    h->anchoredPosition = Vector2::Scale(direction, radius) * handleRange;
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    // A second finger can't take over a held stick.
    if (isHeld() && eventData.pointerId != pointer_) return;
    pointer_ = eventData.pointerId;
    // The press already counts as a movement, so the direction is set without waiting for a drag.
    OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (eventData.pointerId != pointer_) return;
    RectTransform* bg = area();
    if (!bg) return;
    Vector2 local;
    if (!bg->ScreenToLocal(eventData.position, local)) return;
    const Rect r = bg->rect();
    const Vector2 radius = r.size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    // Measured from the rect's centre, which differs from the local origin when the pivot is off
    // centre.
    const Vector2 offset = local - r.center();
    input_ = Shape(Vector2(offset.x / radius.x, offset.y / radius.y));
    PlaceHandle(input_);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointer_) return;
    ResetInput();
}

void Joystick::ResetInput() {
    pointer_ = kNoPointer;
    input_ = Vector2::zero();
    PlaceHandle(Vector2::zero());
}

void Joystick::SetOpacity(float alpha) {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    group->alpha = Mathf::IsFinite(alpha) ? Mathf::Clamp01(alpha) : 1.0f;
}

float Joystick::opacity() const {
    const CanvasGroup* group = GetComponent<CanvasGroup>();
    return group ? group->alpha : 1.0f;
}

// Drops the held pointer so the stick doesn't come back still held.
void Joystick::OnDisable() { ResetInput(); }

void Joystick::Update() {
    if (!isHeld()) PlaceHandle(Direction());
}

} // namespace hideout
