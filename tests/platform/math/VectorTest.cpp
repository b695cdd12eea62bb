/*
 * Checks the vector types for axis conventions, projection, angles, lengths, equality and
 * smoothing. Near allows for rounding where a result is computed, while Equals demands exact
 * components where a value must be passed through or be exactly zero. Zero-length and very long
 * inputs appear among the ordinary ones, since naive formulas divide by zero or overflow there.
 */
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace hideout {
namespace {

TEST(VectorTest, CrossOfRightAndUpIsForward) {
    struct Case {
        Vector3 a, b, out;
    };
    // The axes follow the cycle right, up, forward; swapping the operands negates the result, so
    // up cross right is back.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), Vector3::forward()},
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::back()},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Vector3::Cross(c.a, c.b), c.out));
}

TEST(VectorTest, ProjectionsDivideBySquaredNormal) {
    const Vector3 v(1, 3, 4);
    // The dot product is 6 and the squared length 4, so 1.5 * (0, 2, 0) = (0, 3, 0) is removed.
    // The normal need not be unit length.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 2, 0}), {1, 0, 4}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 0.5f, 0}), {1, 0, 4}));
    // A zero normal defines no plane, so v comes back unchanged; projecting onto a zero vector
    // gives zero.
    EXPECT_TRUE(Vector3::ProjectOnPlane(v, Vector3::zero()).Equals(v));
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 2, 0}), {0, 3, 0}));
    EXPECT_TRUE(Vector3::Project(v, Vector3::zero()).Equals(Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
}

TEST(VectorTest, Angles) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    // Turning from forward to right about up is positive. Opposite vectors give +180 rather than
    // -180, and a zero vector gives 0. Squaring 1e20 exceeds the float range, so the last row
    // fails if lengths are squared in float.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, 90}, {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), {1, 0, 1}, 45, 45},        {Vector3::forward(), Vector3::back(), 180, 180},
        {Vector3::forward(), Vector3::zero(), 0, 0},    {{1e20f, 0, 0}, {0, 0, 1e20f}, 90, -90}, // no overflow for long vectors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f);
    }
    // In 2D, positive is counter-clockwise, from x towards y.
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-3f);
    EXPECT_TRUE(Near(Vector2::Perpendicular({1, 0}), {0, 1}));
}

TEST(VectorTest, LengthHelpers) {
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}));
    // A vector this short has no reliable direction, so the result is exactly zero rather than a
    // unit vector.
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().Equals(Vector3::zero()));
    EXPECT_TRUE(Vector2(0, 1e-6f).normalized().Equals(Vector2::zero()));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
    // Length 5 is right at the limit and must come back untouched.
    EXPECT_TRUE(Vector3::ClampMagnitude({0, 3, 4}, 5).Equals({0, 3, 4}));

    struct Case {
        Vector3 from, to;
        float step;
        Vector3 out;
    };
    // When start equals target there is no direction to divide out, yet the point must stay put.
    // In the last row the distance is 5, so a step of 2.5 covers half.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, 20, {10, 0, 0}},
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
        {{0, 0, 0}, {0, 3, 4}, 2.5f, {0, 1.5f, 2}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Vector3::MoveTowards(c.from, c.to, c.step), c.out));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {0, 10}, 4), {0, 4}));
}

TEST(VectorTest, EqualityIsApproximateEqualsIsExact) {
    const Vector3 a(1, 2, 3);
    // Floats near 3 are about 2.4e-7 apart, so adding 1e-6 really changes z; == tolerates that and
    // Equals does not.
    const Vector3 b(1, 2, 3 + 1e-6f);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a != Vector3(1, 2, 3.001f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1 + 1e-6f, 2));
}

TEST(VectorTest, ConversionsDropOrAddComponents) {
    const Vector2 flat = Vector3(1, 2, 3);
    EXPECT_TRUE(flat.Equals({1, 2}));
    const Vector3 lifted = Vector2(4, 5);
    EXPECT_TRUE(lifted.Equals({4, 5, 0}));
    const Vector3 fromV4 = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(fromV4.Equals({1, 2, 3}));
    // 5 + 12 + 21 + 32 = 70, so w takes part in the product.
    EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {5, 6, 7, 8}), 70.0f);
}

TEST(VectorTest, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 target(10, 0, -5);
    Vector3 pos, vel;
    float lastDist = Vector3::Distance(pos, target);
    for (int i = 0; i < 300; ++i) {
        pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        const float dist = Vector3::Distance(pos, target);
        ASSERT_LE(dist, lastDist + 1e-6f) << "step " << i;
        // Motion starts at the origin, so the remaining offset points the same way as target until
        // the point is passed. Distance alone could miss a small overshoot.
        ASSERT_GE(Vector3::Dot(target - pos, target), -1e-4f) << "passed the target at step " << i;
        lastDist = dist;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));

    // The speed limit caps each step.
    Vector3 p2, v2;
    const Vector3 next = Vector3::SmoothDamp(p2, {100, 0, 0}, v2, 0.5f, 2.0f, 0.1f);
    // Speed 2 for 0.1 seconds allows a step of 0.2, though the target is 100 away.
    EXPECT_LE(next.magnitude(), 2.0f * 0.1f + 1e-5f);

    Vector2 p, v;
    // v must persist across the loop, since each step continues from the velocity left by the
    // last.
    for (int i = 0; i < 300; ++i) p = Vector2::SmoothDamp(p, {0, 4}, v, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(p, {0, 4}, 1e-3f));
}

} // namespace
} // namespace hideout
