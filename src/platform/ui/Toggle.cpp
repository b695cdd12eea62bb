#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace hideout {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end()); }

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    allowSwitchOff = true;
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles)
        if (t != toggle) t->Set(false, sendCallback);
}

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
