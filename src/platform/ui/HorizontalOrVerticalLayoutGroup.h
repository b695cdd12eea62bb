#pragma once
#include "platform/ui/LayoutGroup.h"

namespace hideout {

// Places the children in a row or a column. Along the main axis children take their preferred
// sizes (shrinking towards their minimum when space is short) and share any surplus by their
// flexible sizes; across it they fill the inner rect when they are flexible, else take their
// preferred size. With childControl off a child keeps its own size on that axis and is only
// moved; childForceExpand makes every child at least flexible 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    LayoutSizes GetLayoutSizes(int axis) const override;
    void ApplyLayout() override;
    bool isVertical() const { return vertical_; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(const RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    void SetChildrenAlongAxis(int axis) const;
    bool vertical_;
};

} // namespace hideout
