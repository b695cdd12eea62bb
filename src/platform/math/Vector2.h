/*
 * Defines a two-float value type whose arithmetic is constexpr and defined inline, leaving the
 * longer algorithms to be declared here. Results are returned by value, and the compound operators
 * and Normalize change the object in place. Interpolation is built in layers, with Lerp clamping
 * its weight before passing it to LerpUnclamped.
 */
#pragma once
#include "platform/math/Mathf.h"

namespace hideout {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not checked and gives infinities or NaN; normalized tests the length
    // before dividing.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Approximate: squared distance below 1e-10.
    constexpr bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Negates the approximate ==, so vectors closer than about 1e-5 are not reported as different.
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
    // Exact comparison by component, for when the tolerance of == is too loose. That tolerance is
    // not transitive: a may equal b and b equal c while a differs from c.
    constexpr bool Equals(const Vector2& o) const { return x == o.x && y == o.y; }

    // Needs no square root, so it suits comparing lengths, provided the limit is squared as well.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 become zero.
    Vector2 normalized() const;
    // A vector too short to normalise is overwritten with zero, so its direction is lost.
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        // Weights outside 0..1 extend the line: from 2 to 6, t = 1.5 gives 8. Rounding can leave t
        // = 1 slightly off b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive counter-clockwise (x right, y up).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // Turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each axis separately, so the result may be neither input: (1, 5) and (3, 2) give
    // (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // currentVelocity is both read and written. Keep one variable for each followed value and pass
    // it back on the next step, or the motion loses its momentum.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

} // namespace hideout
