/*
 * Converts colours between RGB and hue, saturation and value, and prints, inverts and hashes them.
 * Results that are HSV colours pass through the four-argument constructor, which zeroes components
 * outside [0, 1]. Byte output goes through ToRGB and then ColorUtility::ToByte.
 */
#include "colorpicker/colormath/HSVColor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "colorpicker/colormath/ColorUtility.h"

namespace hideout {

namespace {
float Valid(float value) { return HSVColor::IsValid(value) ? value : 0.0f; }

std::string Fixed2(float value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("nan");
}
} // namespace

HSVColor::HSVColor(float h_, float s_, float v_, float a_) : h(Valid(h_)), s(Valid(s_)), v(Valid(v_)), a(Valid(a_)) {}

void HSVColor::AssignIfValid(float& component, float value) {
    if (IsValid(value)) component = value;
}

HSVColor HSVColor::FromRGB(const Color& c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    float hue = 0.0f;
    // Greys have no spread between channels; hue stays 0 and the divisions by delta are skipped.
    if (delta > 0.0f) {
        if (max == c.r)
            hue = (c.g - c.b) / delta;
        else if (max == c.g)
            hue = 2.0f + (c.b - c.r) / delta;
        else
            hue = 4.0f + (c.r - c.g) / delta;
        hue /= 6.0f;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which wraps
        // to 0.917.
        if (hue < 0.0f) hue += 1.0f;
    }
    // Black has max 0, so this avoids dividing by zero.
    const float sat = max > 0.0f ? delta / max : 0.0f;
    return HSVColor(hue, sat, max, c.a);
}

HSVColor HSVColor::FromRGB(const Color32& c) { return FromRGB(Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f)); }

Color HSVColor::ToRGB() const {
    if (s <= 0.0f) return Color(v, v, v, a);
    float sector = h * 6.0f;
    if (sector >= 6.0f) sector -= 6.0f; // h = 1 is red again
    // The components are public and can be set past the checks, so the clamp keeps the index
    // within the six sectors.
    const int i = std::clamp(static_cast<int>(std::floor(sector)), 0, 5);
    const float f = sector - static_cast<float>(i);
    // For h = 0.25, s = 1, v = 1 the sector is 1.5, so i = 1, f = 0.5 and q = 0.5, giving (0.5, 1,
    // 0).
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0:
            return Color(v, t, p, a);
        case 1:
            return Color(q, v, p, a);
        case 2:
            return Color(p, v, t, a);
        case 3:
            return Color(p, q, v, a);
        case 4:
            return Color(t, p, v, a);
        default:
            return Color(v, p, q, a);
    }
}

Color32 HSVColor::ToRGB32() const {
    const Color c = ToRGB();
    return Color32(ColorUtility::ToByte(c.r), ColorUtility::ToByte(c.g), ColorUtility::ToByte(c.b), ColorUtility::ToByte(c.a));
}

// fmod brings the half-turn shift back below 1: a hue of 0.75 becomes 1.25, then 0.25. Alpha is
// kept.
HSVColor HSVColor::Inverse() const { return HSVColor(std::fmod(h + 0.5f, 1.0f), 1.0f - s, 1.0f - v, a); }

std::size_t HSVColor::Hash() const {
    const std::hash<float> f;
    return f(h) + f(s) + f(v) + f(a); // unsigned: wraps, never overflows
}

std::string HSVColor::ToString() const {
    return "H : " + Fixed2(h) + ", S : " + Fixed2(s) + ", V : " + Fixed2(v) + ", A : " + Fixed2(a);
}

} // namespace hideout
