#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UiLayout.h"

namespace hideout {

class RectTransform;

// A widget's second placement, for a portrait screen (taller than wide); the placement it was
// built with stays for landscape. The one that fits the screen is applied in the layout pass, so
// a widget follows the screen as it turns, shown or not.
class OrientedPlacement final : public Component, public ILayoutController {
public:
    struct Placement {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 localScale;
        static Placement Of(const RectTransform& rt);
        void ApplyTo(RectTransform& rt) const;
    };

    OrientedPlacement() { receivesFrameSteps_ = false; }

    // Keeps rt's placement for landscape and lets `place` move rt to where it stands in portrait
    // (with any RectTransform calls); then puts rt where the screen wants it now.
    template <class Place>
    static OrientedPlacement* Portrait(RectTransform* rt, Place&& place) {
        OrientedPlacement* o = Begin(rt);
        place(*rt);
        o->End();
        return o;
    }

    // The common case: in portrait, the widget anchored (and pivoted) at `anchor`, `position` from
    // there, at `size`.
    static OrientedPlacement* Portrait(Component* widget, const Vector2& anchor, const Vector2& position, const Vector2& size);

    void ApplyLayout() override;
    int layoutPhase() const override { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static OrientedPlacement* Begin(RectTransform* rt);
    void End();
    void Apply(bool portrait);

    Placement landscape_{}, portrait_{};
    bool inPortrait_ = false;
};

} // namespace hideout
