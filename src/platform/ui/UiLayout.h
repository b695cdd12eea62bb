#pragma once
#include <vector>

#include "platform/ui/LayoutElement.h"

namespace hideout {

class Component;
class RectTransform;

// Implemented by layout groups and fitters: sets sizes and positions during the layout pass.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void ApplyLayout() = 0;
    // At equal depth, phase 0 (fitters of their own rect) runs before phase 1 (groups).
    virtual int layoutPhase() const = 0;
};

// The layout pass and the size queries it is built from.
class UiLayout {
public:
    // The widget's sizes along an axis: the largest its layout elements report, then overridden by
    // a LayoutElement. A widget without any reports zero.
    static LayoutSizes GetSizes(const RectTransform* rt, int axis);
    // Active children with a RectTransform that do not ignore layout, in sibling order.
    static std::vector<RectTransform*> LayoutChildren(const RectTransform* rt);
    // Places a child from its parent's top-left corner (axis 1 measured downwards) at `pos`
    // with `size`; the child's anchors move to the parent's top-left corner on that axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    // Applies every enabled controller, outermost first.
    static void Run(const std::vector<Component*>& controllers);
};

} // namespace hideout
