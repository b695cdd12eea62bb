#pragma once
#include <limits>

#include "platform/math/Vector3.h"

namespace hideout {

struct Quaternion;

// What a slerp needs of its two ends alone (their dot product and, for ends far apart, the angle
// between them), kept to slerp the same pair again without the trigonometry that does not depend on t.
struct SlerpArc {
    double dot = std::numeric_limits<double>::quiet_NaN(); // as the ends gave it: other ends are another arc
    double cosine = 0.0, theta = 0.0, sinTheta = 0.0;
    double sign = 1.0;
    bool linear = true;

    static SlerpArc Of(const Quaternion& a, const Quaternion& b);
};

// Unit quaternion rotation. Euler angles are degrees applied z, then x, then y;
// positive x pitches forward down, positive y turns clockwise seen from above.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360).
    Vector3 eulerAngles() const;

    // Applies o first, then this.
    constexpr Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const;
    Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }

    // Same rotation when Dot > 1 - 1e-6.
    constexpr bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }
    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quaternion Inverse() const { return Inverse(*this); }
    static Quaternion Inverse(const Quaternion& q);
    // Angle between two rotations in degrees, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Rotation by angle degrees about axis; identity for a zero axis.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // Rotation whose forward is `forward` and whose up is as close to `upwards` as possible.
    // Zero forward gives identity; forward parallel to upwards turns +z straight onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // Shortest rotation taking from onto to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // The same slerp on an arc measured before; an arc of other ends is measured anew.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t, const SlerpArc& arc);
    // Normalised linear blend along the shorter arc.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Identity for a (near) zero quaternion.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

private:
    // The slerp on an arc known to be a's and b's.
    static Quaternion SlerpOnArc(const Quaternion& a, const Quaternion& b, float t, const SlerpArc& arc);
};

} // namespace hideout
