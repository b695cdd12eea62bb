/*
 * Keeps an on/off state that clicks and code both change through Set. Set lets an enabled group
 * refuse to switch off its last toggle, stores the state, has the group switch the others off,
 * then updates the check mark and raises the event. By then the group is already consistent.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace hideout {

Toggle::~Toggle() {
    if (group_) group_->Remove(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->Remove(this);
    group_ = group;
    if (group_) {
        group_->Add(this);
        if (isOn_) group_->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (group_ && group_->isActiveAndEnabled() && !on && !group_->allowSwitchOff) {
        // The last toggle that is on stays on.
        bool another = false;
        for (const Toggle* t : group_->toggles_)
            if (t != this && t->isOn()) another = true;
        if (!another && isOn_) on = true;
    }
    if (isOn_ == on) {
        UpdateGraphic();
        return;
    }
    isOn_ = on;
    // isOn_ is already true here, so the others find another toggle on and may go off even when
    // allowSwitchOff is false.
    if (isOn_ && group_) group_->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

} // namespace hideout
