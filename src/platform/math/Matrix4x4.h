#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace hideout {

// Column-major 4x4 matrix (m[col * 4 + row]) acting on column vectors.
struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
        SetColumn(0, c0);
        SetColumn(1, c1);
        SetColumn(2, c2);
        SetColumn(3, c3);
    }

    static constexpr Matrix4x4 identity() { return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; }
    static constexpr Matrix4x4 zero() { return {}; }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    constexpr void SetColumn(int i, const Vector4& c) {
        m[i * 4] = c.x;
        m[i * 4 + 1] = c.y;
        m[i * 4 + 2] = c.z;
        m[i * 4 + 3] = c.w;
    }
    constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    constexpr void SetRow(int i, const Vector4& r) {
        m[i] = r.x;
        m[4 + i] = r.y;
        m[8 + i] = r.z;
        m[12 + i] = r.w;
    }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    // Exact element comparison.
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    // Full transform with the divide by w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Rotation, scale and translation only (no projection).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Upper 3x3 only.
    Vector3 MultiplyVector(const Vector3& v) const;

    // Zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }

    // Translation * rotation * scale.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // GL projection of a right-handed view space (camera looking down -z): z = -near maps to
    // clip z -1 and z = -far to +1. Our left-handed view space needs its z flipped first.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // GL orthographic projection, same handedness as Perspective.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix of an object at `from` whose forward (+z) faces `to`.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
};

} // namespace hideout
