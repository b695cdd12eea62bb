/*
 * Registers enabled layout groups with the UiSystem and computes where their content starts.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hideout {

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(gameObject()); }

void LayoutGroup::OnEnable() { UiSystem::Of().RegisterLayout(this); }

void LayoutGroup::OnDisable() {
    // Unlike OnEnable, this tolerates having no current UiSystem.
    if (UiSystem* ui = UiSystem::Current()) ui->UnregisterLayout(this);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = rectTransform();
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.0f;
    // Width 300, padding 10 + 10 and content 180 leave 100; centred content starts at 10 + 50 =
    // 60.
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

} // namespace hideout
