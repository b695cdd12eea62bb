/*
 * Converts controller buttons and axes to and from their text names. Both directions share one
 * table per enum, indexed by the enum's value.
 */
#include "platform/input/Gamepad.h"

#include <iterator>

#include "platform/core/Ascii.h"

namespace hideout {
namespace {

// Entries must stay in the order of GamepadButton, since the position is the value: "Back" at
// index 4 is GamepadButton::Back.
constexpr std::string_view kButtonNames[] = {
    "A",      "B",        "X",        "Y",        "Back", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
constexpr std::string_view kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// Catches a missing or extra name at compile time, but not two swapped ones.
static_assert(std::size(kButtonNames) == kGamepadButtonCount);
static_assert(std::size(kAxisNames) == kGamepadAxisCount);

} // namespace

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (int i = 0; i < kGamepadButtonCount; ++i)
        if (AsciiEqualsIgnoreCase(name, kButtonNames[i])) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    for (int i = 0; i < kGamepadAxisCount; ++i)
        if (AsciiEqualsIgnoreCase(name, kAxisNames[i])) return static_cast<GamepadAxis>(i);
    return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton button) {
    const int i = static_cast<int>(button);
    // Count itself and values beyond it give an empty view instead of reading past the table.
    return i >= 0 && i < kGamepadButtonCount ? kButtonNames[i] : std::string_view();
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    const int i = static_cast<int>(axis);
    return i >= 0 && i < kGamepadAxisCount ? kAxisNames[i] : std::string_view();
}

} // namespace hideout
