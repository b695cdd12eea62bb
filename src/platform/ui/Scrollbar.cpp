/*
 * Turns a scroll position and a handle size into anchors for the handle rect, and turns presses
 * and drags on the track back into a position. Changes of the value go through Set, which snaps
 * it, re-places the handle and raises onValueChanged only when the snapped value differs. A press
 * records whether it landed on the handle, and the drag that follows needs that flag to keep the
 * grabbed point under the pointer.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace hideout {

float Scrollbar::Snap(float v) const {
    v = Mathf::Clamp01(v);
    // Both ends count as positions, so there are steps_ - 1 gaps: with 5 steps, 0.3 becomes
    // round(1.2) / 4 = 0.25. Requiring more than one step also keeps the divisor from being zero.
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    const float s = Snap(v);
    // A listener that writes the same value back ends here, without raising the event again.
    if (s == value_) {
        UpdateVisuals();
        return;
    }
    value_ = s;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = steps < 0 ? 0 : steps;
    Set(value_, true);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    // The handle travels only over the part of the track it does not cover: with size 0.2 and
    // value 0.5 it spans 0.4 to 0.6.
    const float movement = value_ * (1.0f - size_);
    const int a = axis();
    if (reversed()) {
        (a == 0 ? mn.x : mn.y) = 1.0f - movement - size_;
        (a == 0 ? mx.x : mx.y) = 1.0f - movement;
    } else {
        (a == 0 ? mn.x : mn.y) = movement;
        (a == 0 ? mx.x : mx.y) = movement + size_;
    }
    handle->anchorMin = mn;
    handle->anchorMax = mx;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

RectTransform* Scrollbar::track() const {
    RectTransform* handle = handleRect.get();
    return handle ? handle->parentRect() : nullptr;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    RectTransform* handle = handleRect.get();
    dragOnHandle_ = handle && handle->ContainsScreenPoint(eventData.position);
    if (dragOnHandle_ || !handle) return;
    // Page towards the press.
    Vector2 local;
    if (!handle->ScreenToLocal(eventData.position, local)) return;
    const Vector2 fromCentre = local - handle->rect().center();
    const float along = axis() == 0 ? fromCentre.x : fromCentre.y;
    // Reversed directions grow towards smaller local coordinates, so the comparison flips the sign
    // for them.
    const float sign = (along > 0.0f) != reversed() ? 1.0f : -1.0f;
    SetValue(value_ + sign * size_);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !IsInteractable()) return;
    RectTransform* handle = handleRect.get();
    RectTransform* area = track();
    offset_ = Vector2::zero();
    Vector2 local;
    // Uses the press position, since the pointer may have moved before the drag began. After a
    // press beside the handle the offset stays zero and the handle centres on the pointer.
    if (handle && area && dragOnHandle_ && area->ScreenToLocal(eventData.pressPosition, local)) {
        const Rect hr = handle->rect();
        Vector2 centre = handle->localToScreen().MultiplyPoint(hr.center());
        Vector2 centreLocal;
        if (area->ScreenToLocal(centre, centreLocal)) offset_ = local - centreLocal;
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* area = track();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenToLocal(eventData.position, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float length = a == 0 ? r.width : r.height;
    const float remaining = length * (1.0f - size_);
    // A handle as long as its track has nowhere to go, and the division below would be by zero.
    if (remaining <= 0.0f) return;
    const float centre = (a == 0 ? local.x - offset_.x : local.y - offset_.y);
    // On a track 100 long with size 0.2, a centre 50 from the start gives handleMin 40 and t = 40
    // / 80 = 0.5.
    const float handleMin = centre - length * size_ * 0.5f - (a == 0 ? r.xMin() : r.yMin());
    const float t = handleMin / remaining;
    SetValue(reversed() ? 1.0f - t : t);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

} // namespace hideout
