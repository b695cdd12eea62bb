/*
 * Scrolls by changing the content's anchoredPosition, driven by dragging, the wheel, scrollbars or
 * a normalized position. Input handlers move the content at once; LateUpdate then adds spring-back
 * and coasting, derives the drag velocity, and tells the scrollbars and listeners about changes.
 * The limits come from two boxes in the view's local space, viewBounds_ and contentBounds_, which
 * UpdateBounds measures and CalculateOffset compares. Those boxes must be fresh before an offset
 * or normalized value is computed, so the entry points measure first and moves measure again.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace hideout {

namespace {

// Damps an overshoot so that it grows ever more slowly and stays below the view size, keeping its
// sign. With a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

// The non-const overload returns a reference so that per-axis code can assign through it.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

} // namespace

RectTransform* ScrollRect::rectTransform() const { return GetComponent<RectTransform>(); }

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* v = view();
    if (!v) return;
    const RectTransform::Frame vf = v->frame();
    viewBounds_ = {vf.rect.min(), vf.rect.max()};
    RectTransform* c = content.get();
    if (!c) {
        // Equal boxes leave nothing hidden and no offset to correct.
        contentBounds_ = viewBounds_;
        return;
    }
    const RectTransform::Frame cf = c->frame();
    // Goes from content space through the screen to view space, so both boxes share one coordinate
    // system even when the content is scaled or rotated.
    const Affine2D toView = vf.toScreen.inverse() * cf.toScreen;
    const Vector2 pts[4] = {cf.rect.min(), {cf.rect.xMin(), cf.rect.yMax()}, cf.rect.max(), {cf.rect.xMax(), cf.rect.yMin()}};
    // The extremes start inverted so that the first corner replaces them.
    Vector2 mn(1e30f, 1e30f), mx(-1e30f, -1e30f);
    for (const Vector2& p : pts) {
        const Vector2 q = toView.MultiplyPoint(p);
        mn = Vector2::Min(mn, q);
        mx = Vector2::Max(mx, q);
    }
    // Content smaller than the view counts as view-sized, placed by the content's pivot.
    Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
    const Vector2 excess = viewBounds_.size() - size;
    for (int a = 0; a < 2; ++a) {
        if (At(excess, a) > 0.0f) {
            // Padding grows away from the pivot. Content from 40 to 100 with pivot 1 in a view
            // from 0 to 100 has an excess of 40; its centre moves from 70 to 50, so the padded box
            // is 0 to 100 and the content rests against the top.
            At(centre, a) -= At(excess, a) * (At(c->pivot, a) - 0.5f);
            At(size, a) = At(viewBounds_.size(), a);
        }
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes a gap between content and view edge after the content has
// moved by delta. With a view from 0 to 100 and content from 10 to 210 it is -10 in x. Since
// UpdateBounds pads small content to view size, correcting one edge does not open a gap at the
// other.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        if (mn.x > viewBounds_.min.x)
            offset.x = viewBounds_.min.x - mn.x;
        else if (mx.x < viewBounds_.max.x)
            offset.x = viewBounds_.max.x - mx.x;
    }
    if (vertical) {
        if (mx.y < viewBounds_.max.y)
            offset.y = viewBounds_.max.y - mx.y;
        else if (mn.y > viewBounds_.min.y)
            offset.y = viewBounds_.min.y - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    // An axis that is switched off keeps its current value, whatever the caller computed.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (!position.Equals(c->anchoredPosition)) {
        c->anchoredPosition = position;
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOf(int axis) const {
    const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // With nothing to scroll the ratio would divide by zero, so the answer is one of the two ends.
    if (hidden <= 0.0f) return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.0f : 0.0f;
    // 0 means the left or bottom edges meet, 1 the right or top ones. A view of 100 over content
    // of 300 that starts 50 before the view gives 50 / 200 = 0.25.
    return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
    // The const_cast lets a const query refresh the measured boxes, so this call does write
    // members.
    auto* self = const_cast<ScrollRect*>(this);
    self->UpdateBounds();
    return {NormalizedOf(0), NormalizedOf(1)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.get();
    // A NaN or infinite value would otherwise end up in the content's position and spoil later
    // measurements.
    if (!c || !std::isfinite(value)) return;
    UpdateBounds();
    const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // The inverse of NormalizedOf: for 0.25 with 200 hidden and a view starting at 0, the content
    // must start at -50. The anchored position is then shifted by the distance from the current
    // start.
    const float minPos = At(viewBounds_.min, axis) - value * hidden;
    Vector2 pos = c->anchoredPosition;
    const float target = At(pos, axis) + minPos - At(contentBounds_.min, axis);
    if (std::fabs(At(pos, axis) - target) > 0.01f) {
        At(pos, axis) = target;
        c->anchoredPosition = pos;
        // Leftover velocity would carry the content away from the position just requested.
        velocity_ = Vector2::zero();
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // Pressing stops a coasting view even if no drag follows.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // From the press, so the content stays under the finger across the drag threshold.
    pointerStart_ = Vector2::zero();
    view()->ScreenToLocal(eventData.pressPosition, pointerStart_);
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button() != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!view()->ScreenToLocal(eventData.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so rubber-banding and
    // clamping do not build up an error.
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The boxes describe the current position, so the candidate is passed as a difference from it.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    // The offset has already pulled the position back to the edge; subtracting the damped part
    // lets the content go past it again. Dragged 100 beyond the left edge of a view 100 wide, the
    // offset is -100 and the content ends about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // The velocity is kept, which is what LateUpdate coasts on after release.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Turns the wheel's sign around: a positive y delta lowers the content's anchored position.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // A view that scrolls on one axis uses the stronger wheel component, so a sideways wheel
        // also moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Elastic content may overshoot here and is brought back by LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    scrolling_ = true;
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    // The drag handler owns the position while dragging, and a zero time step would give the
    // spring and decay nothing to work with.
    if (!dragging_ && dt > 0.0f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && At(offset, a) != 0.0f) {
                float speed = At(velocity_, a);
                float smooth = elasticity;
                // Triples the smoothing time in a frame with wheel input, so the spring pulls less
                // hard against the wheel.
                if (scrolling_) smooth *= 3.0f;
                // The target is the current position plus the remaining correction, which is the
                // resting place at the edge.
                At(position, a) =
                    Mathf::SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, smooth, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(velocity_, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at a rate of
                // 0.1, two steps of half a second each keep about 0.316, and together 0.1.
                float v = At(velocity_, a) * std::pow(decelerationRate, dt);
                // Exponential decay does not reach zero by itself, so slow motion is cut off to
                // let the view come to rest.
                if (std::fabs(v) < 1.0f) v = 0.0f;
                At(velocity_, a) = v;
                At(position, a) += v * dt;
            } else {
                At(velocity_, a) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // Compares against the position recorded at the last change. Holding still gives zero
        // here, so pausing before release fades the throw; at a dt of 0.02 the blend takes 20
        // percent of the new value.
        const Vector2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    // Listeners hear about changes to the view or content box too, such as a resize, not just
    // about scrolling. hasPrev_ forces one report after enabling.
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !c->anchoredPosition.Equals(prevPosition_)) {
        UpdateScrollbars(offset);
        onValueChanged.Raise(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition;
        hasPrev_ = true;
    }
    // Wheel input counts for one frame; OnScroll sets the flag again when more arrives.
    scrolling_ = false;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    if (Scrollbar* h = hBar_.get()) {
        const float cs = contentBounds_.size().x;
        // The handle shows the visible share and shrinks with overshoot: 100 of 400 gives 0.25,
        // and 20 past the edge gives 80 / 400 = 0.2.
        h->SetSize(cs > 0.0f ? Mathf::Clamp01((viewBounds_.size().x - std::fabs(offset.x)) / cs) : 1.0f);
        // Setting the value with notification would come back through the subscription into
        // SetNormalized and stop the motion.
        h->SetValueWithoutNotify(NormalizedOf(0));
    }
    if (Scrollbar* v = vBar_.get()) {
        const float cs = contentBounds_.size().y;
        v->SetSize(cs > 0.0f ? Mathf::Clamp01((viewBounds_.size().y - std::fabs(offset.y)) / cs) : 1.0f);
        v->SetValueWithoutNotify(NormalizedOf(1));
    }
}

void ScrollRect::Hook(Scrollbar* bar, int axis, bool on) {
    if (!bar) return;
    // The member's address serves as the key, so the same bar assigned to both axes has two
    // distinct subscriptions.
    const void* key = axis == 0 ? static_cast<const void*>(&hBar_) : static_cast<const void*>(&vBar_);
    if (on)
        bar->onValueChanged.Subscribe(this, key, [this, axis](float v) { SetNormalized(v, axis); });
    else
        bar->onValueChanged.Unsubscribe(this, key);
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // The old bar has to be unhooked before its reference is overwritten. While inactive nothing
    // is hooked, and OnEnable subscribes whichever bar is set by then.
    if (isActiveAndEnabled()) Hook(hBar_.get(), 0, false);
    hBar_ = bar;
    if (isActiveAndEnabled()) Hook(bar, 0, true);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (isActiveAndEnabled()) Hook(vBar_.get(), 1, false);
    vBar_ = bar;
    if (isActiveAndEnabled()) Hook(bar, 1, true);
}

void ScrollRect::OnEnable() {
    Hook(hBar_.get(), 0, true);
    Hook(vBar_.get(), 1, true);
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    Hook(hBar_.get(), 0, false);
    Hook(vBar_.get(), 1, false);
    // Ends a drag in progress, so re-enabling does not resume it or coast on old velocity.
    dragging_ = false;
    velocity_ = Vector2::zero();
}

} // namespace hideout
