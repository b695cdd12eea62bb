/*
 * Turns colour modes and components into their fixed names, and a plain number back into a mode.
 */
#include "colorpicker/inputs/ColorMode.h"

namespace hideout {

std::string_view ColorModeName(ColorMode mode) {
    switch (mode) {
        case ColorMode::RGB0_255:
            return "RGB0_255";
        case ColorMode::RGB0_1:
            return "RGB0_1";
        case ColorMode::HSV:
            return "HSV";
    }
    return {};
}

std::string_view ColorComponentName(ColorComponent component) {
    switch (component) {
        case ColorComponent::RH:
            return "RH";
        case ColorComponent::GS:
            return "GS";
        case ColorComponent::BV:
            return "BV";
        case ColorComponent::A:
            return "A";
    }
    return {};
}

std::optional<ColorMode> ColorModeFromInt(std::int32_t value) {
    // The bounds repeat the enum's first and last numbers, 0 and 2, so a mode added after HSV is
    // refused until the upper one is raised.
    if (value < 0 || value > 2) return std::nullopt;
    return static_cast<ColorMode>(value);
}

} // namespace hideout
