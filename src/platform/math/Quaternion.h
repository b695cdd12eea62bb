#pragma once
#include <array>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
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

// The slerps and Normalize are defined here so that the animation's per-bone blends inline them.

namespace quaternion_detail {

inline double Dot64(const Quaternion& a, const Quaternion& b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
}

// Close ends (the usual case when blending poses) are slerped without trigonometry, through the
// series sin(t theta) / sin(theta) = t * sum c_i (cos theta - 1)^i, c_0 = 1,
// c_i = c_(i-1) (t^2 - i^2) / (i (2i + 1)); its terms shrink by about (1 - cos theta) / 2 each, so
// the counts below keep it within a few units of the last place of a double for t in [0, 1].
inline constexpr double kSeriesFrom = 0.9;
inline constexpr double kShortSeriesFrom = 0.99;

inline constexpr int kMaxTerms = 13;
// 1 / (i (2i + 1)) for i = 0..kMaxTerms (the first unused).
inline constexpr auto kSeriesScale = [] {
    std::array<double, kMaxTerms + 1> scale{};
    for (int i = 1; i <= kMaxTerms; ++i) scale[i] = 1.0 / (double(i) * (2 * i + 1));
    return scale;
}();

template <int Terms>
double SinRatio(double t, double cosMinusOne) {
    static_assert(Terms <= kMaxTerms);
    const double t2 = t * t;
    double s = 1.0;
    for (int i = Terms; i >= 1; --i) s = 1.0 + (t2 - double(i) * i) * kSeriesScale[i] * cosMinusOne * s;
    return t * s;
}

} // namespace quaternion_detail

inline Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-30f) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

inline SlerpArc SlerpArc::Of(const Quaternion& a, const Quaternion& b) {
    SlerpArc arc;
    arc.dot = quaternion_detail::Dot64(a, b);
    arc.cosine = arc.dot;
    if (arc.cosine < 0.0) {
        arc.cosine = -arc.cosine;
        arc.sign = -1.0;
    }
    arc.linear = arc.cosine > 0.9995;
    if (!arc.linear && !(arc.cosine > quaternion_detail::kSeriesFrom)) {
        arc.theta = std::acos(arc.cosine);
        arc.sinTheta = std::sin(arc.theta);
    }
    return arc;
}

inline Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

inline Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpOnArc(a, b, t, SlerpArc::Of(a, b));
}

inline Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t, const SlerpArc& known) {
    return SlerpOnArc(a, b, t, quaternion_detail::Dot64(a, b) == known.dot ? known : SlerpArc::Of(a, b));
}

inline Quaternion Quaternion::SlerpOnArc(const Quaternion& a, const Quaternion& b, float t, const SlerpArc& arc) {
    using namespace quaternion_detail;
    double wa, wb;
    if (arc.linear) {
        wa = 1.0 - t;
        wb = t;
    } else if (arc.cosine > kSeriesFrom && t >= 0.0f && t <= 1.0f) {
        const double c = arc.cosine - 1.0;
        const bool close = arc.cosine > kShortSeriesFrom;
        wa = close ? SinRatio<7>(1.0 - t, c) : SinRatio<13>(1.0 - t, c);
        wb = close ? SinRatio<7>(t, c) : SinRatio<13>(t, c);
    } else {
        const double theta = arc.cosine > kSeriesFrom ? std::acos(arc.cosine) : arc.theta;
        const double sinT = arc.cosine > kSeriesFrom ? std::sin(theta) : arc.sinTheta;
        wa = std::sin((1.0 - t) * theta) / sinT;
        wb = std::sin(t * theta) / sinT;
    }
    wb *= arc.sign;
    return Normalize(
        {float(wa * a.x + wb * b.x), float(wa * a.y + wb * b.y), float(wa * a.z + wb * b.z), float(wa * a.w + wb * b.w)});
}

} // namespace hideout
