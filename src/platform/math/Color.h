/*
 * Float colour value type with channel-wise arithmetic, blending and named constants. The
 * operators treat alpha like the other channels and do not clamp, so results can leave 0..1.
 * Comparison comes in two strengths: == goes through Vector4, while Equals is exact.
 */
#pragma once
#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

namespace hideout {

// RGBA in floats, nominally 0..1.
struct Color {
    // A default colour is transparent black, the same as clear(), whereas the three-argument
    // constructor below gives an opaque one.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Explicit, so a vector does not silently become a colour; the opposite conversion is
    // implicit.
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    // A warm yellow, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: white() * 0.5f has alpha 0.5 and is not gray().
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(const Color& o) { return *this = *this + o; }
    constexpr Color& operator-=(const Color& o) { return *this = *this - o; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }

    // Approximate, as for vectors.
    constexpr bool operator==(const Color& o) const { return Vector4(*this) == Vector4(o); }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
    // No tolerance here, and a colour with a NaN channel does not even equal itself.
    constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    // Clamping t keeps the result between the two ends. LerpUnclamped extrapolates instead: 0.2 to
    // 0.6 at t = 1.5 gives 0.8.
    static constexpr Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    // Hexcone conversion; h in [0, 1).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Hue wraps; without hdr the channels are clamped to 0..1. Alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // sRGB to linear and back, per colour channel; alpha unchanged.
    Color linear() const;
    Color gamma() const;
    // The weights sum to 1, so white gives 1 and pure green 0.587. Channels are used as stored,
    // without a linear conversion, and alpha is ignored.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Ignores alpha; a result above 1 means the colour exceeds the nominal range.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
};

constexpr Color operator*(float s, const Color& c) { return c * s; }

} // namespace hideout
