/*
 * Keeps a set of toggles exclusive by calling back into Toggle::Set, which in turn consults the
 * group's list and allowSwitchOff. Toggles and group hold plain pointers to each other, so each
 * side unlinks itself in its destructor.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace hideout {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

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
    // Without this, Set would keep the last toggle on.
    allowSwitchOff = true;
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates a copy, because a value handler may add or remove toggles of this group meanwhile.
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles)
        if (t != toggle) t->Set(false, sendCallback);
}

} // namespace hideout
