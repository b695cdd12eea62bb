/*
 * Answers size queries for layout controllers and runs them in a fixed order. Run goes from the
 * outermost object inwards, so a parent has set its children's rects before controllers on those
 * children work inside them.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

LayoutSizes UiLayout::GetSizes(const RectTransform* rt, int axis) {
    LayoutSizes s;
    if (!rt) return s;
    const RectTransform::Parts& parts = rt->parts();
    for (const auto& [component, element] : parts.layoutElements) {
        if (!component->enabled() || component->IsDestroyPending()) continue;
        const LayoutSizes v = element->GetLayoutSizes(axis);
        s.min = std::max(s.min, v.min);
        s.preferred = std::max(s.preferred, v.preferred);
        s.flexible = std::max(s.flexible, v.flexible);
    }
    const LayoutElement* overrides = parts.layoutElement;
    if (overrides && overrides->enabled() && !overrides->IsDestroyPending()) overrides->Override(axis, s);
    // Done after the overrides, which may have raised the minimum: min 80 with preferred 50 gives
    // preferred 80.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> UiLayout::LayoutChildren(const RectTransform* rt) {
    std::vector<RectTransform*> out;
    if (!rt) return out;
    for (Transform* t : rt->transform()->children()) {
        GameObject* go = t->gameObject();
        // Tests the child's own flag, so children are still listed while an ancestor is inactive.
        if (!go->activeSelf() || go->IsDestroyPending()) continue;
        RectTransform* child = RectTransform::Of(go);
        if (!child) continue;
        const LayoutElement* le = child->parts().layoutElement;
        if (le && le->enabled() && !le->IsDestroyPending() && le->ignoreLayout) continue;
        out.push_back(child);
    }
    return out;
}

void UiLayout::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    if (axis == 0) {
        child->anchorMin.x = child->anchorMax.x = 0.0f;
        child->sizeDelta.x = size;
        // The anchored position refers to the pivot: pos 10, size 100 and pivot 0.5 give 60.
        child->anchoredPosition.x = pos + size * child->pivot.x;
    } else {
        child->anchorMin.y = child->anchorMax.y = 1.0f;
        child->sizeDelta.y = size;
        // Y points up while pos counts downwards, hence the signs: pos 10, size 40 and pivot 0.5
        // give -30.
        child->anchoredPosition.y = -pos - size * (1.0f - child->pivot.y);
    }
}

void UiLayout::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    // sizeDelta is the child's real size only where its anchors coincide on this axis.
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child->sizeDelta.x : child->sizeDelta.y);
}

void UiLayout::Run(const std::vector<Component*>& controllers) {
    struct Entry {
        int depth;
        int phase;
        size_t order;
        Component* component;
        ILayoutController* controller;
    };
    std::vector<Entry> entries;
    entries.reserve(controllers.size());
    for (size_t i = 0; i < controllers.size(); ++i) {
        Component* c = controllers[i];
        if (!c || !c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
        auto* lc = dynamic_cast<ILayoutController*>(c);
        if (!lc) continue;
        int depth = 0;
        for (const Transform* t = c->transform()->parent(); t; t = t->parent()) ++depth;
        entries.push_back({depth, lc->layoutPhase(), i, c, lc});
    }
    // std::sort is not stable, so the input index settles ties and keeps the result repeatable.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.order < b.order;
    });
    // The entries hold plain pointers gathered beforehand, so ApplyLayout must not destroy a
    // controller still waiting in the list.
    for (const Entry& e : entries) e.controller->ApplyLayout();
}

} // namespace hideout
