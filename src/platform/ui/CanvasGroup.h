#pragma once
#include "platform/core/Component.h"

namespace hideout {

class GameObject;

// Fades and gates a subtree: alphas multiply down the tree, interactable and blocksRaycasts are
// and-ed, and ignoreParentGroups stops the walk at this group.
class CanvasGroup final : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha = 1.0f;
    bool interactable = true;
    // The kept raycast nodes compare blocksRaycasts to ignoreParentGroups as one span.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state of the enabled groups on `object` and its ancestors.
    static State StateFor(const GameObject* object);
    // Folds this group into a state inherited from above.
    State Apply(const State& inherited) const;
};

} // namespace hideout
