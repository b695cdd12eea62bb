#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Selectable.h"

namespace hideout {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along the track. The fill rect
// is stretched from the start to the value, the handle rect anchored at it (both inside their
// parents). Setting the value from code raises onValueChanged only when the clamped value changes.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction d) {
        direction_ = d;
        UpdateVisuals();
    }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // These re-clamp the value (raising onValueChanged when that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Non-finite values are ignored.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    // Re-places the fill and the handle for the value.
    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    RectTransform* clickRect() const;

    Direction direction_ = Direction::LeftToRight;
    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    bool whole_ = false;
    Vector2 offset_;
};

} // namespace hideout
