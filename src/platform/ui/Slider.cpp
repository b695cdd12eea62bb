/*
 * Maps a value within a range to the anchors of a fill and a handle, and maps pointer positions
 * along the track back to a value. Changes end in Set, which limits the value, re-places both
 * rects and raises onValueChanged only on a real change. A press stores where the handle was
 * grabbed, and later drags subtract that offset.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace hideout {

float Slider::Clamp(float v) const {
    // Sorting the limits lets minValue lie above maxValue: with 10 and 0, an input of 12 still
    // becomes 10.
    const float lo = Mathf::Min(min_, max_), hi = Mathf::Max(min_, max_);
    float c = Mathf::Clamp(v, lo, hi);
    if (whole_) c = std::round(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    const float c = Clamp(v);
    if (c == value_) {
        UpdateVisuals();
        return;
    }
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == min_) return;
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == max_) return;
    max_ = v;
    // Feeding the current value back applies the new limit: at value 8, lowering the maximum from
    // 10 to 5 stores 5 and notifies. Raising it again does not bring 8 back.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // A range without length has no meaningful fraction, so the slider rests at its start.
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    // With whole numbers on a range of 0 to 10, t = 0.34 gives 3.4, which Set rounds to 3.
    SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t)));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int a = axis();
    // At t = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        if (reversed())
            (a == 0 ? mn.x : mn.y) = 1.0f - t;
        else
            (a == 0 ? mx.x : mx.y) = t;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.get()) {
        // Both anchors coincide along the axis, and across it they span the whole parent.
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        const float at = reversed() ? 1.0f - t : t;
        (a == 0 ? mn.x : mn.y) = at;
        (a == 0 ? mx.x : mx.y) = at;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Prefers the handle's parent because the handle is anchored in it, so pointer fractions and
// anchor fractions then refer to the same rect.
RectTransform* Slider::clickRect() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.get())
        if (RectTransform* p = f->parentRect()) return p;
    return rectTransform();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = clickRect();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenToLocal(eventData.position, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float length = a == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    local -= r.min();
    // On a track 200 long, a pointer 60 from the start with an offset of 10 gives t = 0.25.
    const float t = Mathf::Clamp01(((a == 0 ? local.x : local.y) - (a == 0 ? offset_.x : offset_.y)) / length);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    offset_ = Vector2::zero();
    RectTransform* handle = handleRect.get();
    Vector2 local;
    // A press on the handle only records the offset; the value stays as it is until a drag
    // arrives.
    if (handle && handle->ContainsScreenPoint(eventData.position) && handle->ScreenToLocal(eventData.position, local)) {
        // Pressing the handle keeps it under the finger instead of jumping to its centre.
        offset_ = local - handle->rect().center();
    } else {
        // The offset is zero here, so the value jumps straight to the pressed point.
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

} // namespace hideout
