/*
 * Keeps the static list of enabled shortcuts that GamepadNavigator searches: enabling appends and
 * disabling removes, so no shortcut is listed twice and one enabled again moves to the end.
 */
#include "platform/ui/GamepadShortcut.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace hideout {

GamepadShortcut* GamepadShortcut::Add(Component* widget, GamepadButton button, GamepadButton alternate) {
    if (!widget) return nullptr;
    auto* shortcut = widget->gameObject()->AddComponent<GamepadShortcut>();
    shortcut->button = button;
    shortcut->alternate = alternate;
    return shortcut;
}

void GamepadShortcut::OnEnable() {
    if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}

void GamepadShortcut::OnDisable() { std::erase(all_, this); }

} // namespace hideout
