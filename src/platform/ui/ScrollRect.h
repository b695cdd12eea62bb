#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class RectTransform;
class Scrollbar;

// Moves `content` inside `viewport` (its own rect unless set) by dragging, the mouse wheel or its
// scrollbars. Elastic lets the content overshoot and spring back, Clamped stops at the edges;
// with inertia a released drag coasts. Works in real time, so it scrolls while the game is paused.
// normalizedPosition is (0, 0) at the bottom-left end of the content and (1, 1) at the top-right.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40.0f; // canvas units per wheel step
    Event<Vector2> onValueChanged;

    Scrollbar* horizontalScrollbar() const { return hBar_.get(); }
    Scrollbar* verticalScrollbar() const { return vBar_.get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool dragging() const { return dragging_; }
    RectTransform* rectTransform() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds2&) const = default;
    };
    RectTransform* view() const;
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(float value, int axis);
    float NormalizedOf(int axis) const;
    void UpdateScrollbars(const Vector2& offset);
    void Hook(Scrollbar* bar, int axis, bool on);

    Ref<Scrollbar> hBar_, vBar_;
    Bounds2 viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    Vector2 pointerStart_, contentStart_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    bool hasPrev_ = false;
    int hooks_ = 0;
};

} // namespace hideout
