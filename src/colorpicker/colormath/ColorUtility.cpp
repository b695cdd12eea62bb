/*
 * Converts float colour channels to bytes and packs them into an integer or a hex string.
 * CompressColor and HexRGBA both go through ToByte, so they agree on clamping and rounding.
 */
#include "colorpicker/colormath/ColorUtility.h"

#include <cmath>

namespace hideout {

float ColorUtility::RoundHalfEven(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? 0.0f : value;
    const float down = std::floor(value);
    const float frac = value - down;
    if (frac > 0.5f) return down + 1.0f;
    if (frac < 0.5f) return down;
    // Reached on an exact half: 126.5 stays at 126, while 127.5 goes up to 128.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

std::uint8_t ColorUtility::ToByte(float channel) {
    // Written as a negated test because a comparison with NaN is false.
    if (!(channel > 0.0f)) return 0; // NaN and negatives
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(RoundHalfEven(channel * 255.0f));
}

std::int32_t ColorUtility::CompressColor(const Color& c) {
    const std::uint32_t packed = (std::uint32_t(ToByte(c.r)) << 24) | (std::uint32_t(ToByte(c.g)) << 16) |
                                 (std::uint32_t(ToByte(c.b)) << 8) | std::uint32_t(ToByte(c.a));
    // Red of 128 or more sets the sign bit: opaque red is -16776961.
    return static_cast<std::int32_t>(packed); // two's complement since C++20
}

Color ColorUtility::DecompressColor(std::int32_t packed) {
    // Unsigned, so the shifts bring in zeros instead of copies of the sign bit.
    const auto u = static_cast<std::uint32_t>(packed);
    return Color(float((u >> 24) & 0xFFu) / 255.0f, float((u >> 16) & 0xFFu) / 255.0f, float((u >> 8) & 0xFFu) / 255.0f,
                 float(u & 0xFFu) / 255.0f);
}

std::string ColorUtility::HexRGBA(const Color& color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (float c : {color.r, color.g, color.b, color.a}) {
        const std::uint8_t b = ToByte(c);
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

} // namespace hideout
