#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Selectable.h"

namespace hideout {

class RectTransform;

// A handle of `size` (share of the track, 0..1) at `value` (0..1) along its parent track. Dragging
// the handle moves it; pressing the track beside it pages by one handle length. With
// numberOfSteps above 1 the value snaps to that many positions.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction d) {
        direction_ = d;
        UpdateVisuals();
    }
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Snap(float v) const;
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    RectTransform* track() const;

    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f, size_ = 0.2f;
    int steps_ = 0;
    Vector2 offset_;
    bool dragOnHandle_ = false;
};

} // namespace hideout
