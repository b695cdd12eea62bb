/*
 * Arithmetic on four floats, component by component, usable in constant expressions apart from the
 * square root. The binary operators build new values and the compound ones assign the result of
 * the binary ones, so each formula is written once. Length and approximate equality both go
 * through Dot. Conversions to and from Vector3 are implicit, so w can be dropped or set to 0
 * without a cast in sight.
 */
#pragma once
#include "platform/math/Vector3.h"

namespace hideout {

// Matrix columns and colours.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(const Vector3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
    // w = 0.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Drops w.
    constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }

    // Approximate: squared distance below 1e-10.
    constexpr bool operator==(const Vector4& o) const { return Dot(*this - o, *this - o) < 1e-10f; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }
    // Exact, where == has a tolerance: x values of 1 and 1.000001 differ by a square of about
    // 1e-12, so == accepts them and this does not.
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    // There is no range check: an index other than 0, 1 or 2 reads w.
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr float sqrMagnitude() const { return Dot(*this, *this); }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // The clamp keeps the result between the ends: from 0 to 8, t = 0.25 gives 2 and t = 1.5 gives
    // 8.
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
};

constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

} // namespace hideout
