/*
 * Combines alpha, interactable and blocksRaycasts across nested groups, in either direction. Apply
 * folds one group into a state handed down from above, while StateFor climbs from an object until
 * the root or a group that ignores its parents. Both multiply clamped alphas and and the flags.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiStructure.h"

namespace hideout {

CanvasGroup::CanvasGroup() {
    receivesFrameSteps_ = false;
    UiStructure::Changed();
}

CanvasGroup::~CanvasGroup() { UiStructure::Changed(); }

CanvasGroup::State CanvasGroup::Apply(const State& inherited) const {
    // Whether the group is enabled or dying is not tested here; that choice is left to the caller.
    State s = ignoreParentGroups ? State{} : inherited;
    s.alpha *= Mathf::Clamp01(alpha);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::StateFor(const GameObject* object) {
    // Collect from the object upwards, stopping after a group that ignores its parents.
    State s;
    bool stop = false;
    auto fold = [&](const CanvasGroup* g) {
        // A skipped group cannot stop the climb either: its ignoreParentGroups has no effect while
        // it is disabled.
        if (!g->enabled() || g->IsDestroyPending()) return;
        s.alpha *= Mathf::Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Ends the climb only after this object, so other groups on the same object still count.
        stop = stop || g->ignoreParentGroups;
    };
    for (const Transform* t = object ? object->transform() : nullptr; t && !stop; t = t->parent()) {
        if (const RectTransform* rt = RectTransform::Of(t->gameObject())) {
            for (const CanvasGroup* g : rt->parts().groups) fold(g);
        } else {
            for (const auto& c : t->gameObject()->components())
                if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get())) fold(g);
        }
    }
    return s;
}

} // namespace hideout
