#pragma once
#include <cstdint>

#include "platform/math/Color.h"

namespace hideout {

// RGBA in bytes.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to 0..1 and rounded to the nearest byte; NaN gives 0.
    Color32(const Color& c);
    operator Color() const;

    constexpr bool operator==(const Color32&) const = default;

    // Channel from 0..1 to a byte, as the conversion above.
    static std::uint8_t ToByte(float channel);
    static Color32 Lerp(const Color32& a, const Color32& b, float t);
};

} // namespace hideout
