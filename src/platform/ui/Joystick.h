#pragma once
#include <climits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class RectTransform;

// The on-screen movement stick. A pointer pressed on it holds it: the direction is the pointer's
// offset from the background's centre over the background's radius, within the unit circle,
// zero inside deadZone, and the handle follows (by handleRange radii at most). Release or
// ResetInput bring it back to zero and the handle to the centre. While no pointer holds it,
// Direction() is the script's virtual joystick (Input::VirtualJoystick), shown by the handle.
// The pointer handlers are virtual so a game component can add to them.
class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };
    static constexpr int kNoPointer = INT_MIN;

    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    Ref<RectTransform> background; // its own rect when empty
    Ref<RectTransform> handle;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vector2 Direction() const;
    bool isHeld() const { return pointer_ != kNoPointer; }
    int heldPointerId() const { return pointer_; }
    RectTransform* rectTransform() const;

    void ResetInput();
    // Opacity of the whole stick through a CanvasGroup on its object (added when missing).
    void SetOpacity(float alpha);
    float opacity() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    RectTransform* area() const;
    Vector2 Shape(Vector2 v) const;
    void PlaceHandle(const Vector2& direction);

    Vector2 input_;
    int pointer_ = kNoPointer;
};

} // namespace hideout
