#pragma once
#include "platform/core/Component.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiLayout.h"

namespace hideout {

class RectTransform;

// Inner margins of a layout group, in canvas units.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Base of the groups that place their children; a group reports the size its children need.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    int layoutPhase() const override { return 1; }
    RectTransform* rectTransform() const;

protected:
    LayoutGroup() { receivesFrameSteps_ = false; }
    void OnEnable() override;
    void OnDisable() override;
    // 0 left / top, 0.5 centre, 1 right / bottom.
    float AlignmentOnAxis(int axis) const {
        return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    }
    // Offset from the start edge for content of the given size (padding included).
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
};

} // namespace hideout
