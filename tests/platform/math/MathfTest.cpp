/*
 * Fixes the edge behaviour of the scalar helpers: angle wrapping, rounding, saturation, easing and
 * powers of two. Table rows cover ties, range ends and degenerate input. The SmoothDamp tests
 * instead simulate many frames, because the velocity passed by reference is state that one call
 * leaves for the next and errors may show only after several steps.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace hideout {
namespace {

TEST(MathfTest, DeltaAngleIsShortestArcInHalfOpenRange) {
    struct Case {
        float current, target, delta;
    };
    // The range is (-180, 180]: a half turn gives +180 from either side, as in 0 to -180 and 180
    // to 0. A target of 190 is nearer going down, so it gives -170.
    const Case cases[] = {
        {0, 90, 90},    {90, 0, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},  {180, 0, 180},
        {0, -180, 180}, {0, 540, 180}, {0, 720, 0},   {-720, 30, 30}, {0, 190, -170}, {45, 45, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(MathfTest, RoundHalfToEven) {
    struct Case {
        float in;
        int out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The last row breaks rounding
    // by adding 0.5: floats of that size cannot hold 10000001.5, and the sum would become
    // 10000002.
    const Case cases[] = {
        {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {-0.5f, 0},           {1.5f, 2},
        {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {-1.4f, -1}, {0.0f, 0}, {1e7f + 1, 10000001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // A result of -0.0f for -0.5 passes too, since it compares equal to 0.0f.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(MathfTest, IntConversionsSaturate) {
    // Converting NaN or an out-of-range float to int is undefined in C++, so these inputs have to
    // be caught before the cast.
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-Mathf::Infinity), INT_MIN);
    // Negative input tells floor and ceil apart from plain truncation, which would give -1 for
    // both.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathfTest, MoveTowardsScalarsAndAngles) {
    struct Case {
        float current, target, step, plain, angle;
    };
    // From 350 to 10 the plain version counts down while the angle version climbs a 20 degree arc.
    // A step of 30 exceeds that arc and yields the target 10 as given, not 370.
    const Case cases[] = {
        {0, 10, 3, 3, 3},       {0, 10, 20, 10, 10}, {10, 0, 3, 7, 7}, {350, 10, 5, 345, 355}, // the angle goes up through 360
        {350, 10, 30, 320, 10}, {10, 350, 5, 15, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target << " by " << c.step);
        EXPECT_NEAR(Mathf::MoveTowards(c.current, c.target, c.step), c.plain, 1e-4f);
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.current, c.target, c.step), c.angle, 1e-4f);
    }
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime;
    };
    // The last row has a smooth time of zero, which must still converge without a division by
    // zero.
    const Case cases[] = {{0, 10, 0.3f}, {5, -3, 0.1f}, {0, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        float x = c.from, vel = 0;
        // Multiplying by the direction lets one pair of checks serve both rising and falling
        // motion.
        const float dir = c.to > c.from ? 1.0f : -1.0f;
        float last = x;
        for (int i = 0; i < 300; ++i) {
            x = Mathf::SmoothDamp(x, c.to, vel, c.smoothTime, Mathf::Infinity, 1.0f / 60.0f);
            ASSERT_GE((x - last) * dir, 0.0f) << "moved backwards at step " << i;
            ASSERT_LE((x - c.to) * dir, 0.0f) << "overshot at step " << i;
            last = x;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
    // With a speed limit no step is faster than maxSpeed.
    float x = 0, vel = 0;
    // The cap allows 5 * 0.1 = 0.5 per step, so 100 steps reach 50 at most. Passing 40 shows that
    // the limit does not slow the motion far below its cap.
    for (int i = 0; i < 100; ++i) {
        const float next = Mathf::SmoothDamp(x, 100, vel, 1.0f, 5.0f, 0.1f);
        ASSERT_LE(next - x, 5.0f * 0.1f * 1.001f) << "step " << i;
        x = next;
    }
    EXPECT_GT(x, 40.0f);
}

TEST(MathfTest, SmoothDampKeepsFiniteVelocityWithZeroDeltaTime) {
    // A velocity computed as distance over deltaTime would be 0 / 0 here, and the NaN would carry
    // into later calls through vel.
    float vel = -1.0f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3, 3, vel, 0.2f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(vel));
    // and the next real step still works
    EXPECT_TRUE(std::isfinite(Mathf::SmoothDamp(3, 5, vel, 0.2f, Mathf::Infinity, 0.02f)));
}

TEST(MathfTest, SmoothDampAngleCrossesZero) {
    float yaw = 350, vel = 0;
    for (int i = 0; i < 200; ++i) {
        // The result is not wrapped to 360: yaw climbs from 350 towards 370, which is the same
        // heading as 10. That is why the final check goes through DeltaAngle.
        const float next = Mathf::SmoothDampAngle(yaw, 10, vel, 0.12f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(next, yaw) << "turned the long way at step " << i;
        ASSERT_LE(next, 370.0f + 1e-3f);
        yaw = next;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, 10), 0.0f, 1e-2f);
}

TEST(MathfTest, SmallHelpers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // An empty range would divide by zero; the defined answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    // Repeat stays in [0, length) for negative input, unlike fmod, which would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1.0f);
    // PingPong has a period of twice the length: 3 climbs to 2 and falls back to 1, and 5 is 1
    // into the next cycle.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1.0f);
    // 3t^2 - 2t^3 at 0.25 is 0.1875 - 0.03125. The third argument is the blend factor, and in the
    // next line it is clamped to 1.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 2.0f), 4.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::IsFinite(NAN));
    EXPECT_FALSE(Mathf::IsFinite(Mathf::Infinity));
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int in, next, closest;
    };
    // Input of zero or less gives 0. A tie goes up: 6 is 2 away from both 4 and 8 and gives 8. For
    // INT_MAX the next power, 2^31, does not fit an int, so the result is 2^30, below the input.
    const Case cases[] = {
        {-5, 0, 0}, {0, 0, 0}, {1, 1, 1},          {2, 2, 2},          {3, 4, 4},
        {5, 8, 4},  {6, 8, 8}, {1000, 1024, 1024}, {1025, 2048, 1024}, {INT_MAX, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
    }
}

} // namespace
} // namespace hideout
