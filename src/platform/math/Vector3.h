/*
 * Provides three-float vector arithmetic as a plain value type. Operators and functions return new
 * vectors, apart from the compound assignments, the in-place Normalize and the velocity that
 * SmoothDamp updates. Small operations are inline, many of them constexpr, while the longer ones
 * are only declared here. Lengths, equality and normalising all rest on sqrMagnitude. Conversion
 * to and from Vector2 is implicit, so a Vector3 passed where a Vector2 is expected loses its z
 * without a cast.
 */
#pragma once
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace hideout {

// y up, +x right, +z forward (left-handed).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}
    // z = 0.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops z.
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The divisor is not checked. Callers rule out zero first, as Normalize does with its length
    // threshold.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Approximate: squared distance below 1e-10.
    constexpr bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }
    // Exact, unlike ==. (0,0,0) and (0.000001,0,0) have a squared distance of 1e-12, so == calls
    // them equal and Equals does not. Being approximate, == is also not transitive: a chain of
    // equal neighbours can end far from its start.
    constexpr bool Equals(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

    // Needs no root, so it can be constexpr and suits comparisons against a squared limit. As a
    // float it overflows to infinity once a component passes about 1.8e19.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 become zero.
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    static Vector3 Normalize(const Vector3& v) {
        const float mag = v.magnitude();
        // (3,0,4) has length 5 and becomes (0.6,0,0.8). The test is written as "greater than", so
        // a NaN length also ends in zero.
        return mag > 1e-5f ? v / mag : zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) == forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Order matters, as swapping the arguments flips the sign: Cross(up, right) is (0,0,-1).
        // Parallel vectors give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    // With a = (0,0,0), b = (10,0,0) and t = 1.5, the clamp stops at (10,0,0), while LerpUnclamped
    // runs on to (15,0,0).
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Unsigned angle in degrees, [0, 180]; 0 if either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Signed by Dot(axis, Cross(from, to)): a clockwise turn seen from the tip of axis is positive
    // (forward to right about up is +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v - n * Dot(v, n) / |n|^2; v unchanged for a zero normal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // inNormal must have unit length, as it is not normalised here. (1,-1,0) against (0,1,0) gives
    // (1,1,0), but against (0,2,0) it gives (1,7,0).
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so the result may be neither input: (1,5,0) and (3,2,0) give (1,2,0).
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // currentVelocity is both input and output: the caller keeps it between calls for the same
    // motion and passes it back unchanged. smoothTime and deltaTime must use the same unit.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

// The member operator covers only v * s; this one allows the scalar on the left.
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

} // namespace hideout
