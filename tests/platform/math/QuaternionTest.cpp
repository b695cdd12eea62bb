/*
 * Pins down the rotation conventions of Quaternion: positive yaw turns forward towards right,
 * positive pitch tilts it down, and Euler angles apply roll, then pitch, then yaw. Expected values
 * come either from small tables worked out by hand or from a second route to the same rotation,
 * such as a product of single-axis turns. Where a rotation can be written in several ways, the
 * checks compare the rotation or the vector it yields, and exact Equals is kept for results that
 * must come out precisely. Degenerate input (zero vectors, parallel axes, opposite directions)
 * must still give finite rotations. The tests share just the constants below and can run in any
 * order.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MathTestUtil.h"

namespace hideout {
namespace {

// Sine and cosine of 30 degrees, then the sine of 45 degrees, which is also its cosine (about
// 0.7071).
const float kS30 = 0.5f;
const float kC30 = std::sqrt(3.0f) / 2.0f;
const float kR2 = std::sqrt(0.5f);

// Rotates forward by yaw alone. The table holds both -90 and 270 with the same direction, so a yaw
// outside one turn's usual range has to wrap.
TEST(QuaternionTest, YawGivesClockwiseDirection) {
    struct Case {
        float yaw;
        Vector3 dir;
    };
    const Case cases[] = {
        {0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {-90, {-1, 0, 0}}, {270, {-1, 0, 0}}, {45, {kR2, 0, kR2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        EXPECT_TRUE(Near(Quaternion::Euler(0, c.yaw, 0) * Vector3::forward(), c.dir));
        const float rad = c.yaw * Mathf::Deg2Rad;
        // Checks the table itself against (sin yaw, 0, cos yaw), so a wrong expected row can't
        // pass together with a matching mistake in Euler. For 270 this gives (-1, 0, 0).
        EXPECT_TRUE(Near(c.dir, {std::sin(rad), 0, std::cos(rad)}));
    }
}

// Covers the order of the three turns with inputs for which another order gives another vector.
// For (30, 90, 0), pitch first takes forward to (0, -0.5, 0.866), and yaw then carries the z part
// over to x, giving (0.866, -0.5, 0).
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{30, 0, 0}, {0, 0, 1}, {0, -kS30, kC30}},  // positive pitch tilts forward down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},         // roll takes right to up
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},        // x: up -> forward, then y: forward -> right
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},        // z: right -> up, y keeps up
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},        // z: right -> up, x: up -> forward
        {{30, 90, 0}, {0, 0, 1}, {kC30, -kS30, 0}}, // looks right and down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.euler));
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out));
        // In a product the rightmost quaternion acts on the vector first, so y * x * z means roll,
        // then pitch, then yaw. Swapping factors here would test a different convention.
        const Quaternion composed =
            Quaternion::Euler(0, c.euler.y, 0) * Quaternion::Euler(c.euler.x, 0, 0) * Quaternion::Euler(0, 0, c.euler.z);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(c.euler), composed));
    }
}

// Input pitches stay within 90 degrees of level, counted modulo 360. Beyond that the same rotation
// has a second triple, for example (100, 0, 0) equals (80, 180, 180), and comparing angle by angle
// would no longer be fair.
TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -90, 0}, {330, 270, 0}},
        {{350, 10, 0}, {350, 10, 0}},
        {{89, 200, 15}, {89, 200, 15}},
        {{-45, 720, -180}, {315, 0, 180}},
        {{10, 0, 359.5f}, {10, 0, 359.5f}},
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // Compared modulo 360: a tiny negative angle may land just under 360.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.out.x), 0.0f, 0.01f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.out.y), 0.0f, 0.01f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.out.z), 0.0f, 0.01f);
        // DeltaAngle can't tell 360 from 0 or -10 from 350, so the range is checked separately. It
        // is half open: 360 itself is not allowed.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
    // At +-90 pitch only the rotation is kept, folded into yaw.
    const Quaternion locked = Quaternion::Euler(90, 30, 40);
    // With pitch at 90, yaw and roll turn about the same vertical axis, so only their difference
    // survives: yaw 30 with roll 40 is the same rotation as yaw -10 with no roll. The test
    // therefore asks for zero roll and an equal rotation, not for the input angles.
    const Vector3 e = locked.eulerAngles();
    EXPECT_FLOAT_EQ(e.z, 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), locked, 0.05f));
}

// First checks a direction alone, then a direction with its up vector. None of the directions is
// parallel to the world's up, which would leave the right axis undefined.
TEST(QuaternionTest, LookRotationBackAndForth) {
    const Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, -1, 2}, {-0.2f, 0.9f, 0.1f}};
    for (const Vector3& d : dirs) {
        SCOPED_TRACE(::testing::PrintToString(d));
        const Quaternion q = Quaternion::LookRotation(d);
        // The directions aren't all unit length, (3, -1, 2) for one, so the rotated forward is
        // compared with the normalized input.
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized()));
        const Vector3 right = q * Vector3::right();
        EXPECT_NEAR(right.y, 0.0f, 1e-5f); // no roll
        // A level right axis alone would also fit a view rolled by 180 degrees; up pointing above
        // the horizon rules that out.
        EXPECT_GT((q * Vector3::up()).y, 0.0f);
    }
    const Vector3 eulers[] = {{0, 0, 0}, {20, 130, 0}, {-60, 45, 30}, {10, 250, -80}};
    for (const Vector3& e : eulers) {
        SCOPED_TRACE(::testing::PrintToString(e));
        const Quaternion q = Quaternion::Euler(e);
        // Forward and up together fix the whole rotation, so the roll of the last two rows must
        // come back too.
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::forward(), q * Vector3::up()), q));
    }
}

// Inputs from which no unique rotation follows. A zero direction gives exactly identity, and
// looking straight down with the default up equals a pitch of 90.
TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()).Equals(Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    // Here up is parallel to the view direction, so their cross product is zero and the roll is
    // arbitrary. Only finiteness and the forward direction are checked, leaving the choice of roll
    // open.
    for (const Vector3& d : {Vector3::up(), Vector3(0, 5, 0), Vector3::down()}) {
        const Quaternion q = Quaternion::LookRotation(d, d);
        EXPECT_TRUE(Mathf::IsFinite(q));
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized()));
    }
    EXPECT_TRUE(Mathf::IsFinite(Quaternion::LookRotation(Vector3::forward(), Vector3::zero())));
}

TEST(QuaternionTest, SlerpAndLerp) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // By symmetry a linear blend meets the slerp at the midpoint. At other values between the ends
    // the two differ, which is why Lerp is compared with exact angles at 0.5 alone.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // The clamped form holds t = 2 at b, while the unclamped one carries on past it: twice 90
    // degrees is 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Through the shorter arc, also when the inputs lie on opposite hemispheres.
    const Quaternion c = Quaternion::Euler(0, 350, 0);
    const Quaternion d = Quaternion::Euler(0, 10, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(c, d, 0.5f), Quaternion::identity()));
    // A quaternion and its negation describe the same rotation. Between 350 and 10 degrees the
    // short way is 20 degrees wide with its middle at 0; without the sign check one of the two
    // pairs would go the long way and meet at 180.
    const Quaternion negD(-d.x, -d.y, -d.z, -d.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(c, negD, 0.5f), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(c, negD, 0.5f), Quaternion::identity()));
}

// Close ends take the series, far ones the trigonometry: both turn by t of the angle about the axis.
struct TurnCase {
    const char* name;
    float degrees;
};

class SlerpTurnTable : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SlerpTurnTable, TurnsByItsShareOfTheAngle) {
    const Vector3 axis = Vector3(1, 2, -0.5f).normalized();
    const Quaternion from = Quaternion::Euler(10, 20, 30);
    const float angle = GetParam().degrees;
    const Quaternion to = Quaternion::AngleAxis(angle, axis) * from;
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.6f, 0.9f, 1.0f}) {
        const Quaternion expected = Quaternion::AngleAxis(angle * t, axis) * from;
        const Quaternion got = Quaternion::Slerp(from, to, t);
        EXPECT_TRUE(SameRotation(expected, got, 0.001f)) << "t = " << t;
    }
}

// The angles stop at 179 because at 180 both ways round are equally long and the expected
// direction would be ambiguous. The lambda turns each name into a test name suffix, so names must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SlerpTurnTable,
                         ::testing::Values(TurnCase{"Tiny", 0.5f}, TurnCase{"Small", 5.0f}, TurnCase{"Medium", 30.0f},
                                           TurnCase{"Wide", 50.0f}, TurnCase{"Far", 120.0f}, TurnCase{"Half", 179.0f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A slerp on a measured arc gives the plain slerp's result bit for bit, also when the arc was
// measured for other ends (it is then measured anew).
struct ArcCase {
    const char* name;
    // The ends actually slerped, for the plain call and the one with an arc alike.
    Quaternion a, b;
    Quaternion arcA, arcB; // the ends the arc was measured for
};

class SlerpArcTable : public ::testing::TestWithParam<ArcCase> {};

// The arc is measured once and reused for all values of t, including 1.5, which lies past the end
// and is allowed in the unclamped form.
TEST_P(SlerpArcTable, MatchesThePlainSlerp) {
    const ArcCase& c = GetParam();
    const SlerpArc arc = SlerpArc::Of(c.arcA, c.arcB);
    for (float t : {0.0f, 0.1f, 0.5f, 0.77f, 1.0f, 1.5f}) {
        const Quaternion plain = Quaternion::SlerpUnclamped(c.a, c.b, t);
        const Quaternion onArc = Quaternion::SlerpUnclamped(c.a, c.b, t, arc);
        EXPECT_TRUE(plain.Equals(onArc)) << "t = " << t;
    }
}

// ArcOfOtherEnds shares its first end with the slerp and differs in the second, so comparing the
// first end alone would wrongly accept the arc. DefaultArc is measured between two default
// quaternions, neither of which is an end of its slerp.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlerpArcTable,
    ::testing::Values(
        ArcCase{"Wide", Quaternion::identity(), Quaternion::Euler(10, 120, 0), Quaternion::identity(), Quaternion::Euler(10, 120, 0)},
        ArcCase{"Close", Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 30.5f, 0), Quaternion::Euler(0, 30, 0),
                Quaternion::Euler(0, 30.5f, 0)},
        ArcCase{"OppositeHemispheres", Quaternion::Euler(0, 350, 0), Quaternion(0, 0.0871557f, 0, -0.9961947f),
                Quaternion::Euler(0, 350, 0), Quaternion(0, 0.0871557f, 0, -0.9961947f)},
        ArcCase{"ArcOfOtherEnds", Quaternion::identity(), Quaternion::Euler(0, 90, 0), Quaternion::identity(),
                Quaternion::Euler(45, 0, 0)},
        ArcCase{"DefaultArc", Quaternion::Euler(20, 0, 0), Quaternion::Euler(0, 0, 70), Quaternion(), Quaternion()}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(QuaternionTest, AngleAxisAndBack) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(-30, Vector3::right()), Quaternion::Euler(-30, 0, 0)));
    // A zero axis names no direction to turn about, so the result is exactly identity whatever the
    // angle.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero()).Equals(Quaternion::identity()));

    const Vector3 axis = Vector3(1, 2, 3).normalized();
    float angle = 0;
    Vector3 outAxis;
    // An angle below 180 keeps the answer unambiguous: 120 about the axis is also 240 about its
    // opposite. The axis is normalized beforehand so that it can be compared directly.
    Quaternion::AngleAxis(120, axis).ToAngleAxis(angle, outAxis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(outAxis, axis));
    // Identity has no axis of its own, so any finite one will do. Both outputs still hold the
    // previous call's values, and the angle must be overwritten with 0.
    Quaternion::identity().ToAngleAxis(angle, outAxis);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    EXPECT_TRUE(Mathf::IsFinite(outAxis));
}

TEST(QuaternionTest, FromToAngleAndRotateTowards) {
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 1, 0}, {0, 0, 3}) * Vector3(1, 1, 0).normalized(), Vector3::forward()));
    // Opposite vectors have a zero cross product, so the turning axis must be chosen some other
    // way. Any perpendicular axis is right, hence the check of where v ends up instead of a fixed
    // rotation.
    for (const Vector3& v : {Vector3::forward(), Vector3::up(), Vector3(1, 2, 3)}) {
        SCOPED_TRACE(::testing::PrintToString(v));
        const Quaternion q = Quaternion::FromToRotation(v, -v);
        EXPECT_TRUE(Mathf::IsFinite(q));
        EXPECT_TRUE(Near(q * v, -v));
    }
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 70, 0)), 60.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);

    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), to, 30), Quaternion::Euler(0, 30, 0)));
    // A step of 100 degrees is more than the 90 left, so the result must be the target exactly,
    // without overshooting.
    EXPECT_TRUE(Quaternion::RotateTowards(Quaternion::identity(), to, 100).Equals(to));
}

TEST(QuaternionTest, InverseUndoesRotation) {
    const Quaternion q = Quaternion::Euler(25, -70, 110);
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    // A non-unit quaternion still inverts.
    const Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    // For a quaternion scaled by 2, the conjugate alone would give w = 4, the squared length.
    // Dividing by that squared length brings it back to 1.
    const Quaternion p = scaled * scaled.Inverse();
    EXPECT_NEAR(p.w, 1.0f, 1e-5f);
    EXPECT_TRUE(Quaternion::Normalize({0, 0, 0, 0}).Equals(Quaternion::identity()));
}

} // namespace
} // namespace hideout
