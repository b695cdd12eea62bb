/*
 * Converts between float and byte colours, and blends byte colours without going through Color.
 */
#include "platform/math/Color32.h"

namespace hideout {

std::uint8_t Color32::ToByte(float c) {
    if (!(c > 0.0f)) return 0; // also NaN
    if (c >= 1.0f) return 255;
    return static_cast<std::uint8_t>(Mathf::Round(c * 255.0f));
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    t = Mathf::Clamp01(t);
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // The cast truncates, unlike ToByte: halfway from 0 to 255 is 127.5 and gives 127, while
        // ToByte(0.5f) gives 128.
        return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

} // namespace hideout
