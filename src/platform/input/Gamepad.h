#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hideout {

// Buttons of a game controller, named by their place on the pad (A bottom, B right, X left, Y top).
enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

// Sticks from -1 to 1 with y up; triggers from 0 to 1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// Names as in input scripts: "A", "DPadUp", "LeftX", ... (case does not matter).
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::string_view GamepadAxisName(GamepadAxis axis);

} // namespace hideout
