/*
 * Extends the normal vertical fit of a grid by the summed heights of active direct children that
 * opt out of layout. Without a GridLayoutGroup, or with an unconstrained vertical fit, the
 * inherited result stands.
 */
#include "crosspromo/CustomContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void CustomContentSizeFitter::SetIncludeIgnoredLayoutElements(bool value) {
    _includeIgnoredLayoutElements = value;
    if (isActiveAndEnabled()) ApplyLayout(); // laid out again at once
}

void CustomContentSizeFitter::ApplyLayout() {
    // Must run first, because the extra height is added to the sizeDelta.y it leaves: 300 with one
    // ignored child 120 high becomes 420.
    ContentSizeFitter::ApplyLayout();
    if (!_includeIgnoredLayoutElements || verticalFit == FitMode::Unconstrained || !GetComponent<GridLayoutGroup>()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float extra = 0.0f;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        const LayoutElement* element = child->GetComponent<LayoutElement>();
        const RectTransform* childRect = child->GetComponent<RectTransform>();
        // Children without a LayoutElement, or taking part in the layout, add nothing here.
        if (element && element->ignoreLayout && childRect) extra += childRect->rect().height;
    }
    if (extra > 0.0f) rt->sizeDelta.y += extra;
}

} // namespace hideout
