/*
 * Builds rotations from Euler angles, axis and angle, or directions, reads them back as angles,
 * and applies, compares and blends them. LookRotation goes through FromBasis, or through
 * FromToRotation when its up vector is no help, and RotateTowards measures with Angle before it
 * slerps. Trigonometry runs in double and is narrowed to float at the end. Functions that could
 * divide by a vanishing length test for it first and return a fixed fallback.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hideout {

namespace {

constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;

// Degrees wrapped into [0, 360) after the cast to float.
float WrapDegrees(double deg) {
    // fmod keeps the sign of its input, so -450 becomes -90 and then 270.
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    float f = static_cast<float>(deg) + 0.0f; // + 0 turns -0 into 0
    // A tiny negative such as -1e-9 becomes just under 360 in double and rounds to 360.0f in the
    // cast, which would break the half-open range.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

// Rotation from an orthonormal basis given as the matrix columns right, up, forward.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    // Each branch takes the square root for a component that is sure to be large and divides by
    // four times it. For a unit quaternion that divisor is at least 2, so no branch divides by a
    // value near zero. A half turn about y has trace -1 and m11 = 1, giving s = 4, y = 1 and the
    // rest 0.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quaternion::Normalize({float(x), float(y), float(z), float(w)});
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
    const Quaternion qx(float(std::sin(hx)), 0.0f, 0.0f, float(std::cos(hx)));
    const Quaternion qy(0.0f, float(std::sin(hy)), 0.0f, float(std::cos(hy)));
    const Quaternion qz(0.0f, 0.0f, float(std::sin(hz)), float(std::cos(hz)));
    // The rightmost factor acts first. eulerAngles inverts exactly this order, so the two must
    // change together.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A zero, infinite or NaN quaternion has no direction to normalise, so it reads as no
    // rotation.
    if (n <= 0.0 || !std::isfinite(n)) return Vector3::zero();
    qx /= n, qy /= n, qz /= n, qw /= n;
    // Matrix of R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x (sin y, cos y), (m10, m11) = cos x (sin z, cos z).
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    // Never negative, so pitch comes out within 90 degrees either side of level before wrapping.
    // Angles therefore need not survive a round trip: Euler(100, 0, 0) reads back as about (80,
    // 180, 180), the same rotation.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double ex = std::atan2(-m12, cosX);
    double ey, ez;
    // Near a pitch of 90 both arguments of each atan2 below shrink to rounding noise, so yaw and
    // roll could not be told apart.
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Pitch of +-90: only y + z or y - z is defined; put it all in y.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        // With roll taken as zero, the first matrix column is (cos y, 0, -sin y). Euler(90, 30,
        // 10) reads back as about (90, 20, 0).
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

// Multiplies by the rotation matrix written out from the components. This form holds for unit
// quaternions only; nothing here normalises, so another length distorts the result.
Vector3 Quaternion::operator*(const Vector3& p) const {
    const float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
    const float xx = x * x2, yy = y * y2, zz = z * z2;
    const float xy = x * y2, xz = x * z2, yz = y * z2;
    const float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    const Quaternion conj(-q.x, -q.y, -q.z, q.w);
    if (n <= 0.0f) return conj;
    // Dividing the conjugate by the squared length gives a true inverse for lengths other than 1
    // too.
    return {conj.x / n, conj.y / n, conj.z / n, conj.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value. The cap keeps rounding from
    // pushing acos out of its domain.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, and RotateTowards then goes
    // straight to its target.
    if (dot > 1.0f - 1e-6f) return 0.0f;
    return static_cast<float>(std::acos(double(dot)) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    const double mag = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (mag < 1e-9) return identity();
    const double half = angleDegrees * kDeg2Rad * 0.5;
    // Dividing by the length here normalises the axis: 90 degrees about (0, 2, 0) gives y = 0.7071
    // / 2 * 2 = 0.7071.
    const double s = std::sin(half) / mag;
    return {float(axis.x * s), float(axis.y * s), float(axis.z * s), float(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const double s = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    // s is not negative, so the angle lies in 0 to 360, and a negative w gives more than 180.
    angleDegrees = static_cast<float>(2.0 * std::atan2(s, double(q.w)) * kRad2Deg);
    // Without a measurable turn the axis is undefined, so a fixed unit vector is returned instead
    // of dividing by almost zero.
    if (s < 1e-7) {
        axis = Vector3::right();
        return;
    }
    axis = {float(q.x / s), float(q.y / s), float(q.z / s)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(upwards.normalized(), f);
    const float rMag = r.magnitude();
    if (rMag < 1e-6f) return FromToRotation(Vector3::forward(), f);
    r /= rMag;
    // Up is rebuilt from the other two axes because `upwards` need not be square to forward, and
    // FromBasis needs an orthonormal basis.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + d vanish, so the general formula
    // below would have no axis left.
    if (d < -1.0f + 1e-6f) {
        // Half a turn about an axis square to `from`, preferring the vertical.
        Vector3 axis = Vector3::up() - a * a.y;
        // If `from` is itself vertical, removing its part from up leaves nothing, so the x axis is
        // used.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right() - a * a.x;
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is tan(angle /
    // 2), so normalising yields the half-angle form without trigonometry. At 90 degrees both are
    // 1, and each becomes 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // A negative dot means b is the far one of its two equivalent signs; negating its weight
    // blends towards -b instead and keeps to the shorter arc.
    const float wb = Dot(a, b) < 0.0f ? -t : t;
    const float wa = 1.0f - t;
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // The zero test also guards the division below. A step of 30 over an angle of 90 gives t =
    // 1/3, and a negative step turns away from `to`.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

} // namespace hideout
