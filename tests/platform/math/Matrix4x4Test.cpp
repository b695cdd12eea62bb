/*
 * Checks 4x4 matrices against independent routes to the same result: products of simpler matrices,
 * direct quaternion rotation and known clip-space corners. The matrices multiply column vectors,
 * so in a product the rightmost factor acts first. Translation sits in column 3 and storage runs
 * column by column. A shared set of poses feeds the TRS tests.
 */
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

namespace hideout {
namespace {

struct Pose {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
};
// Beyond identity, the poses cover uneven scale, steep pitch and a mirrored x axis, whose
// determinant is negative.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, -2, 3}, {30, 45, 60}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {-80, 200, 10}, {2, 0.5f, 3}},
    {{0, 10, 0}, {0, 90, 0}, {-1, 1, 1}},
};

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(::testing::PrintToString(p.pos));
        const Matrix4x4 m = Matrix4x4::TRS(p.pos, Quaternion::Euler(p.euler), p.scale);
        EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity()));
        EXPECT_TRUE(Near(m.inverse() * m, Matrix4x4::identity()));
        // Rotation has determinant 1 and translation adds nothing, so only the scale remains: 2 *
        // 0.5 * 3 = 3 for the third pose.
        EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4f);
        EXPECT_TRUE(
            Near(m, Matrix4x4::Translate(p.pos) * Matrix4x4::Rotate(Quaternion::Euler(p.euler)) * Matrix4x4::Scale(p.scale)));
        EXPECT_TRUE(Near(m.transpose().transpose(), m));
    }
    // Zero scale on y flattens space, so no inverse exists; the zero matrix is the signal for
    // that.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4Test, MultiplyAgreesWithQuaternionRotation) {
    const Vector3 v(0.3f, -1.2f, 2.0f);
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(::testing::PrintToString(p.euler));
        const Quaternion q = Quaternion::Euler(p.euler);
        const Matrix4x4 m = Matrix4x4::TRS(p.pos, q, p.scale);
        const Vector3 expected = p.pos + q * Vector3::Scale(p.scale, v);
        EXPECT_TRUE(Near(m.MultiplyPoint(v), expected));
        // The bottom row of a TRS matrix is 0 0 0 1, so w is 1 and the divide in MultiplyPoint
        // changes nothing; both calls must agree.
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), expected));
        // A vector is a direction, so the position drops out while rotation and scale still apply.
        EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vector3::Scale(p.scale, v)));
        EXPECT_TRUE(Near(m.inverse().MultiplyPoint(expected), v));
    }
}

// Built straight from the quaternion, the columns are exactly its rotated, scaled axes.
TEST(Matrix4x4Test, TrsColumnsAreExactlyTheRotatedScaledAxes) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(::testing::PrintToString(p.euler));
        const Quaternion q = Quaternion::Euler(p.euler);
        const Matrix4x4 m = Matrix4x4::TRS(p.pos, q, p.scale);
        // These are compared with ==, so the order of operations matters: rotate the axis first,
        // then scale it. Another order could round differently.
        const Vector4 columns[] = {Vector4(q * Vector3::right() * p.scale.x, 0.0f), Vector4(q * Vector3::up() * p.scale.y, 0.0f),
                                   Vector4(q * Vector3::forward() * p.scale.z, 0.0f), Vector4(p.pos, 1.0f)};
        for (int i = 0; i < 4; ++i) {
            const Vector4 c = m.GetColumn(i);
            EXPECT_TRUE(c.x == columns[i].x && c.y == columns[i].y && c.z == columns[i].z && c.w == columns[i].w)
                << "column " << i;
        }
    }
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarPlanes) {
    const float fov = 60, aspect = 2, n = 0.3f, f = 100;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // fov is the full vertical angle, so half of it gives the top edge of the near plane: 0.3 *
    // tan(30) is about 0.173.
    const float halfH = n * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    // The camera looks down -z. Depth maps to -1 at the near plane and 1 at the far plane, and the
    // side edge is aspect times the half height.
    const Case cases[] = {
        {{0, 0, -n}, {0, 0, -1}},
        {{0, 0, -f}, {0, 0, 1}},
        {{0, halfH, -n}, {0, 1, -1}},
        {{-halfH * aspect, -halfH, -n}, {-1, -1, -1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc)) << c.view.z;

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // The point lies on the right, bottom and near planes at once, so each coordinate lands on an
    // end of the cube.
    EXPECT_TRUE(Near(o.MultiplyPoint({4, -2, -1}), {1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -11}), {0, 0, 1}));
}

TEST(Matrix4x4Test, LookAtPlacesObjectFacingTarget) {
    const Vector3 from(1, 2, 3);
    const Vector3 to(4, 2, 7);
    // The offset (3, 0, 4) has length 5, so 5 units along local z reach the target. Forward is
    // (0.6, 0, 0.8), and up cross forward gives the right axis (0.8, 0, -0.6).
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, 5}), to));
    EXPECT_TRUE(Near(m.GetPosition(), from));
    EXPECT_TRUE(Near(Vector3(m.GetColumn(1)), Vector3::up()));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::right()), {0.8f, 0, -0.6f}));
}

TEST(Matrix4x4Test, RowsColumnsAndIndexing) {
    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(3, {5, 6, 7, 1});
    EXPECT_FLOAT_EQ(m(0, 3), 5.0f);
    // Column 3, row 1 is stored at 3 * 4 + 1 = 13.
    EXPECT_FLOAT_EQ(m.m[13], 6.0f);
    EXPECT_TRUE(m.GetRow(2) == Vector4(0, 0, 1, 7));
    EXPECT_TRUE(Near(m.MultiplyPoint({1, 1, 1}), {6, 7, 8}));
    EXPECT_TRUE(Near(m.MultiplyVector({1, 1, 1}), {1, 1, 1}));
}

} // namespace
} // namespace hideout
