/*
 * Switches a widget between two stored placements as the screen turns. Setup runs in a fixed
 * order: Begin stores the landscape placement, the caller moves the rect, and End stores the
 * result as the portrait one. From then on ApplyLayout writes a stored placement only when the
 * screen's orientation differs from inPortrait_.
 */
#include "platform/ui/OrientedPlacement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hideout {

// Rotation is not part of a placement, so localRotationZ stays as it is through a turn.
OrientedPlacement::Placement OrientedPlacement::Placement::Of(const RectTransform& rt) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, rt.localScale};
}

void OrientedPlacement::Placement::ApplyTo(RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = anchoredPosition;
    rt.sizeDelta = sizeDelta;
    rt.localScale = localScale;
}

OrientedPlacement* OrientedPlacement::Begin(RectTransform* rt) {
    GameObject* go = rt->gameObject();
    auto* o = go->GetComponent<OrientedPlacement>();
    if (!o) o = go->AddComponent<OrientedPlacement>();
    o->landscape_ = Placement::Of(*rt);
    return o;
}

OrientedPlacement* OrientedPlacement::Portrait(Component* widget, const Vector2& anchor, const Vector2& position,
                                              const Vector2& size) {
    RectTransform* rt = RectTransform::Of(widget->gameObject());
    if (!rt) return nullptr;
    return Portrait(rt, [&](RectTransform& r) { r.Place(anchor, position, size); });
}

void OrientedPlacement::End() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    portrait_ = Placement::Of(*rt);
    // The rect now stands in its portrait place; with the flag false, Apply on a landscape screen
    // would return early and leave it there.
    inPortrait_ = true;
    Apply(Screen::portrait());
}

void OrientedPlacement::OnEnable() {
    UiSystem::Of().RegisterLayout(this);
    Apply(Screen::portrait());
}

void OrientedPlacement::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->UnregisterLayout(this);
}

void OrientedPlacement::ApplyLayout() { Apply(Screen::portrait()); }

void OrientedPlacement::Apply(bool portrait) {
    // Changes made to the rect between turns are kept until the next turn overwrites them.
    if (portrait == inPortrait_) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    (portrait ? portrait_ : landscape_).ApplyTo(*rt);
    inPortrait_ = portrait;
}

} // namespace hideout
