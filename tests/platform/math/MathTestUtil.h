/*
 * Gives the math tests tolerant comparisons that explain their own failures. The comparisons
 * return an AssertionResult, so EXPECT_TRUE prints both operands or the first differing matrix
 * element. Tolerances are absolute and apply per component, except for rotations, which are
 * compared by the angle between them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

// The PrintTo overloads must stay in the namespace of the math types: GoogleTest finds them by
// argument-dependent lookup, also through PrintToString below.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // A NaN component makes its comparison false, so it ends in failure rather than passing.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

inline ::testing::AssertionResult Near(const Vector2& a, const Vector2& b, float tol = 1e-4f) {
    // Both vectors are lifted to z = 0, so only x and y can differ.
    return Near(Vector3(a), Vector3(b), tol);
}

inline ::testing::AssertionResult Near(const Color& a, const Color& b, float tol = 1e-4f) {
    if (std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol && std::fabs(a.a - b.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

// Same rotation (q and -q count as equal), within tolDeg degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolDeg = 0.01f) {
    // Relative rotation conj(a) * b in double, angle from atan2 (exact near zero, unlike acos).
    const double ax = -a.x, ay = -a.y, az = -a.z, aw = a.w;
    const double rx = aw * b.x + ax * b.w + ay * b.z - az * b.y;
    const double ry = aw * b.y + ay * b.w + az * b.x - ax * b.z;
    const double rz = aw * b.z + az * b.w + ax * b.y - ay * b.x;
    const double rw = aw * b.w - ax * b.x - ay * b.y - az * b.z;
    // The vector part is sin(angle / 2) and rw is cos(angle / 2), hence the factor 2. fabs folds q
    // and -q together, and atan2 uses only the ratio, so a slightly non-unit input does not shift
    // the angle.
    const double deg = 2.0 * std::atan2(std::sqrt(rx * rx + ry * ry + rz * rz), std::fabs(rw)) * 180.0 / 3.14159265358979323846;
    if (deg <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b) << " differ by "
                                         << deg << " deg";
}

inline ::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that NaN is reported as a difference. The index is
        // column-major: element 13 is row 1, column 3.
        if (!(std::fabs(a.m[i] - b.m[i]) <= tol))
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
    return ::testing::AssertionSuccess();
}

} // namespace hideout
