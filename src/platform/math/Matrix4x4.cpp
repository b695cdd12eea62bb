/*
 * Matrix arithmetic, inversion and the builders for transforms and projections. Object transforms
 * all come from TRS, which leaves the bottom row at 0, 0, 0, 1; Perspective does not, so its
 * results need MultiplyPoint with its divide. The inverse and the determinant share one cofactor
 * expansion. Elements are reached either by (row, col) or by raw column-major index, where 12 to
 * 14 hold the translation.
 */
#include "platform/math/Matrix4x4.h"

namespace hideout {

// The product applies o first and then this matrix. The result is built in a separate object, so
// assigning it back to either operand works.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {Vector4::Dot(GetRow(0), v), Vector4::Dot(GetRow(1), v), Vector4::Dot(GetRow(2), v), Vector4::Dot(GetRow(3), v)};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) return false;
    }
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // For an affine matrix w is 1 and the divide changes nothing. Under Perspective w is the depth
    // in front of the camera, so a point in the camera's own plane has w = 0 and no finite result.
    return Vector3(r.x, r.y, r.z) / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    // Skips w altogether, so it matches MultiplyPoint only when the bottom row is 0, 0, 0, 1.
    const Vector3 v = MultiplyVector(p);
    return {v.x + m[12], v.y + m[13], v.z + m[14]};
}

// Leaves the translation out, which is what directions and offsets need: moving an object must not
// change them.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) t(col, row) = (*this)(row, col);
    }
    return t;
}

namespace {

// Cofactor expansion in double; returns the adjugate (transposed cofactors) and the determinant.
double Adjugate(const float* a, double* inv) {
    // The terms are triple products that can nearly cancel, so they are formed in double to lose
    // less precision.
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = a[i];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] -
             m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] +
             m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] -
             m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] +
              m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] +
             m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] -
             m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] +
             m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] -
              m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
             m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] +
             m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] -
              m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] +
              m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
             m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
             m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
              m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // Row 0 of the adjugate times column 0 of the matrix, which is the determinant expanded along
    // that column.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

} // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Adjugate(m, inv));
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    const double det = Adjugate(m, inv);
    // Only an exact zero or a non-finite determinant counts as singular. A nearly singular matrix
    // is still divided and can give very large elements.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    // The rotation matrix of the quaternion (as Quaternion * Vector3 applies it), columns scaled.
    const float x2 = rot.x * 2.0f, y2 = rot.y * 2.0f, z2 = rot.z * 2.0f;
    // These products assume a unit quaternion; nothing here normalises it, and another length
    // would distort the rotation part.
    const float xx = rot.x * x2, yy = rot.y * y2, zz = rot.z * z2;
    const float xy = rot.x * y2, xz = rot.x * z2, yz = rot.y * z2;
    const float wx = rot.w * x2, wy = rot.w * y2, wz = rot.w * z2;
    Matrix4x4 r;
    // Each column is where a local axis ends up, so scaling columns applies the scale before the
    // rotation. For 90 degrees about z, z = w = 0.707 gives zz = wz = 1, so column 0 is (0,
    // scale.x, 0) and local x points along +y.
    r.m[0] = (1.0f - (yy + zz)) * scale.x;
    r.m[1] = (xy + wz) * scale.x;
    r.m[2] = (xz - wy) * scale.x;
    r.m[4] = (xy - wz) * scale.y;
    r.m[5] = (1.0f - (xx + zz)) * scale.y;
    r.m[6] = (yz + wx) * scale.y;
    r.m[8] = (xz + wy) * scale.z;
    r.m[9] = (yz - wx) * scale.z;
    r.m[10] = (1.0f - (xx + yy)) * scale.z;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) { return TRS(v, Quaternion::identity(), Vector3::one()); }

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& v) { return TRS(Vector3::zero(), Quaternion::identity(), v); }

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives a
    // larger value and so magnifies. The angle must lie between 0 and 180, and the aspect must not
    // be 0.
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 this is -2 and the next element is -3. Then z = -1 gives -1 / 1 = -1,
    // and z = -3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Puts -z into w, so the later divide shrinks distant points. Element (3, 3) must stay 0 for
    // this, hence the start from a zero matrix.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps w at 1, so size does not depend on depth.
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    // Moves the middle of the range to 0: left 0 and right 800 give scale 0.0025 and offset -1, so
    // 0 maps to -1 and 800 to 1. Opposite planes must differ, or the divisions fail.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // This places an object in the world; a world-to-object matrix is its inverse.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

} // namespace hideout
