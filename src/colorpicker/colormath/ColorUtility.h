#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Color.h"

namespace hideout {

// Colour packing and measures shared by the picker's parts.
class ColorUtility {
public:
    // Nearest integer, halves to even; NaN gives 0.
    static float RoundHalfEven(float value);
    // A channel clamped to [0, 1] (NaN as 0), times 255, rounded half to even.
    static std::uint8_t ToByte(float channel);
    // R in bits 24-31, G 16-23, B 8-15, A 0-7: opaque red is 0xFF0000FF.
    static std::int32_t CompressColor(const Color& color);
    static Color DecompressColor(std::int32_t packed);
    // The 8-bit channels as "RRGGBBAA", upper case.
    static std::string HexRGBA(const Color& color);
    // (r + g + b) / 3, alpha ignored.
    static float Brightness(const Color& color) { return (color.r + color.g + color.b) / 3.0f; }
};

} // namespace hideout
