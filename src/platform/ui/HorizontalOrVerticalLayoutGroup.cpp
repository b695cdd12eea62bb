/*
 * Lays children out in a line, one axis at a time. ChildSizes gives each child's minimum,
 * preferred and flexible size; GetLayoutSizes combines them into the group's own, and
 * SetChildrenAlongAxis uses both to divide the current rect.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        // A child that is not controlled counts with its present size as both minimum and
        // preferred, so its slot does not shrink below it.
        min = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        preferred = min;
        flexible = 0.0f;
    } else {
        const LayoutSizes s = UiLayout::GetSizes(child, axis);
        min = s.min;
        preferred = s.preferred;
        flexible = s.flexible;
    }
    // Applies to uncontrolled children too: their slot may grow although they keep their size.
    if (expand) flexible = std::max(flexible, 1.0f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::GetLayoutSizes(int axis) const {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    // True across the line: for axis 0 in a column and axis 1 in a row. Sizes then combine by the
    // largest child instead of the sum.
    const bool alongOtherAxis = vertical_ != (axis == 1);
    const std::vector<RectTransform*> children = UiLayout::LayoutChildren(rectTransform());
    for (const RectTransform* child : children) {
        float mn, pref, flex;
        ChildSizes(child, axis, mn, pref, flex);
        if (alongOtherAxis) {
            totalMin = std::max(mn + pad, totalMin);
            totalPreferred = std::max(pref + pad, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += mn + spacing;
            totalPreferred += pref + spacing;
            totalFlexible += flex;
        }
    }
    // The loop added a gap after every child, one too many. Three children of 50 with spacing 10
    // and padding 20 give 20 + 180 - 10 = 190.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    return {totalMin, totalPreferred, totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) const {
    RectTransform* self = rectTransform();
    if (!self) return;
    const float size = axis == 0 ? self->rect().width : self->rect().height;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = vertical_ != (axis == 1);
    std::vector<RectTransform*> children = UiLayout::LayoutChildren(self);
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();

    if (alongOtherAxis) {
        const float inner = size - pad;
        for (RectTransform* child : children) {
            float mn, pref, flex;
            ChildSizes(child, axis, mn, pref, flex);
            // With size 200, padding 20, minimum 30 and preferred 80, a flexible child gets the
            // inner 180 and an inflexible one 80. The minimum holds even when the inner rect is
            // smaller.
            const float required = Mathf::Clamp(inner, mn, flex > 0.0f ? size : pref);
            const float start = StartOffset(axis, required);
            if (control) {
                UiLayout::SetChildAlongAxis(child, axis, start, required);
            } else {
                const float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
                UiLayout::SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    const LayoutSizes total = GetLayoutSizes(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - total.preferred;
    // Surplus goes to the children by their flexible sizes: 100 spare pixels among flexible 1 and
    // 3 give a multiplier of 25, so they grow by 25 and 75. If no child is flexible, the line
    // keeps its length and is aligned as a whole.
    if (surplus > 0.0f) {
        if (total.flexible == 0.0f)
            pos = StartOffset(axis, total.preferred - pad);
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0.0f;
    // Halfway between minimum and preferred total, each child is halfway too: totals of 100 and
    // 200 in a size of 150 give 0.5. Equal totals are skipped to avoid dividing by zero, and below
    // the minimum the children run past the rect.
    if (total.min != total.preferred) minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* child : children) {
        float mn, pref, flex;
        ChildSizes(child, axis, mn, pref, flex);
        const float childSize = Mathf::Lerp(mn, pref, minMaxLerp) + flex * flexibleMultiplier;
        if (control) {
            UiLayout::SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
            // Aligns the child inside its slot without resizing it.
            UiLayout::SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children keep to the
        // same division of space.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    // Widths go first because a height can depend on a width, as the row count of a flexible grid
    // does.
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

} // namespace hideout
