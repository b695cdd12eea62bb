#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hideout {

// How the lower panel shows the colour.
enum class ColorMode : std::int32_t { RGB0_255 = 0, RGB0_1 = 1, HSV = 2 };

// The colour component a row of the lower panel edits.
enum class ColorComponent : std::int32_t { RH = 0, GS = 1, BV = 2, A = 3 };

// "RGB0_255", "RGB0_1", "HSV"; empty for any other value.
std::string_view ColorModeName(ColorMode mode);
// "RH", "GS", "BV", "A".
std::string_view ColorComponentName(ColorComponent component);
// The mode with this number, if there is one.
std::optional<ColorMode> ColorModeFromInt(std::int32_t value);

} // namespace hideout
