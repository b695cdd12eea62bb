/*
 * While enabled, sets its rect to the minimum or preferred size that UiLayout::GetSizes reports,
 * once per ApplyLayout.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hideout {

void ContentSizeFitter::OnEnable() { UiSystem::Of().RegisterLayout(this); }

void ContentSizeFitter::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->UnregisterLayout(this);
}

void ContentSizeFitter::ApplyLayout() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Axis 0 is the width and goes first, so the height is queried with the new width already in
    // place, which matters for content such as wrapped text.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const LayoutSizes s = UiLayout::GetSizes(rt, axis);
        rt->SetSizeWithCurrentAnchors(axis, modes[axis] == FitMode::MinSize ? s.min : s.preferred);
    }
}

} // namespace hideout
