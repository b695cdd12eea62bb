/*
 * Checks random streams in three ways: against fixed output words, against a second stream given
 * the same seed, and against the bounds of a range or shape. Seeds are fixed throughout, so a
 * failure repeats exactly and the spread checks do not vary from run to run. The global functions
 * share one stream, so the tests that use them reseed it first and do not depend on which test ran
 * before.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

#include "platform/core/Random.h"

namespace hideout {
namespace {

// Large enough that each of the few values listed in a range case is practically certain to turn
// up.
constexpr int kDraws = 2000;

// Reference output of splitmix64-seeded xoshiro128**; any change breaks recorded runs.
TEST(RandomTest, SeedGivesTheReferenceSequence) {
    struct Case {
        uint64_t seed;
        uint32_t first[4];
    };
    // Seed 0 deserves its own row: xoshiro gives only zeros from an all-zero state, so the seeding
    // step has to spread the seed before the first draw.
    for (const Case& c : {Case{0x5EED, {0xc4ca4d58, 0x4550178c, 0x96dbbf6d, 0xaaa01385}},
                          Case{0, {0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405}},
                          Case{42, {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6}}}) {
        RandomStream r(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(r.NextUInt(), expected) << "seed " << c.seed;
    }
    // A stream built without a seed must open like the 0x5EED row above.
    RandomStream byDefault;
    EXPECT_EQ(byDefault.NextUInt(), 0xc4ca4d58u);
}

TEST(RandomTest, SameSeedSameSequenceAcrossAllDraws) {
    // Takes the stream by reference so the draws advance it. Scalar and shape draws are mixed, so
    // a method that used up a different number of words would shift everything after it. Each
    // round adds 3 scalars and 8 coordinates, 550 floats in all.
    auto run = [](RandomStream& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(r.value());
            out.push_back(r.Range(-3.0f, 8.0f));
            out.push_back(static_cast<float>(r.Range(-10, 10)));
            const Vector2 c = r.insideUnitCircle();
            const Vector3 s = r.insideUnitSphere();
            const Vector3 o = r.onUnitSphere();
            out.insert(out.end(), {c.x, c.y, s.x, s.y, s.z, o.x, o.y, o.z});
        }
        return out;
    };
    RandomStream a(123), b(7);
    const auto first = run(a);
    // b was built from another seed, so equality shows that nothing of the old state survives
    // InitState.
    b.InitState(123);
    EXPECT_EQ(run(b), first);
    Random::InitState(123);
    RandomStream& global = Random::stream();
    EXPECT_EQ(run(global), first);
    RandomStream other(124);
    EXPECT_NE(run(other), first);
}

TEST(RandomTest, GlobalFunctionsDrawFromTheGlobalStream) {
    Random::InitState(99);
    // The mirror has to make the same calls in the same order; one extra draw on either side would
    // put the remaining comparisons out of step.
    RandomStream mirror(99);
    EXPECT_EQ(Random::value(), mirror.value());
    EXPECT_EQ(Random::Range(1.0f, 2.0f), mirror.Range(1.0f, 2.0f));
    EXPECT_EQ(Random::Range(0, 100), mirror.Range(0, 100));
    EXPECT_TRUE(Random::onUnitSphere().Equals(mirror.onUnitSphere()));
}

struct FloatRangeCase {
    float a, b;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

// A range two floats wide must give both ends, so both are really included.
TEST_P(RandomFloatRangeTest, StaysWithinAndReachesBothEnds) {
    const auto [a, b] = GetParam();
    // The ends may come in descending order, as in 10 to -10, so they are sorted before the check.
    const float lo = std::min(a, b), hi = std::max(a, b);
    RandomStream r(5);
    std::set<float> seen;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.Range(a, b);
        ASSERT_TRUE(v >= lo && v <= hi) << v;
        seen.insert(v);
    }
    // True for neighbouring floats and also for lo == hi, where nextafter returns hi itself: for 4
    // to 4 the expected set collapses to {4}. Wider ranges get only the bounds check.
    if (std::nextafter(lo, hi) == hi) { EXPECT_EQ(seen, (std::set<float>{lo, hi})); }
}

// From -FLT_MAX to FLT_MAX the width hi - lo overflows a float to infinity. The bounds check would
// catch a resulting infinity or NaN, since a NaN fails both comparisons.
INSTANTIATE_TEST_SUITE_P(Cases, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{1.0f, std::nextafter(1.0f, 2.0f)},
                                           FloatRangeCase{std::nextafter(-5.0f, 0.0f), -5.0f},
                                           FloatRangeCase{0.0f, std::nextafter(0.0f, 1.0f)}, FloatRangeCase{4.0f, 4.0f},
                                           FloatRangeCase{10.0f, -10.0f}, FloatRangeCase{-FLT_MAX, FLT_MAX}));

TEST(RandomTest, ValueStaysInUnitInterval) {
    RandomStream r(11);
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    }
}

struct IntRangeCase {
    int min, maxExclusive;
    std::set<int> expected; // every value that must come out, and nothing else; empty: only bounds checked
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, GivesExactlyTheExpectedValues) {
    const IntRangeCase& c = GetParam();
    RandomStream r(3);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const int v = r.Range(c.min, c.maxExclusive);
        // With maxExclusive at or below min no value can meet both bounds; the rows {3, 3} and {5,
        // 2} expect min itself.
        if (c.maxExclusive > c.min) { ASSERT_TRUE(v >= c.min && v < c.maxExclusive) << v; }
        seen.insert(v);
    }
    if (!c.expected.empty()) { EXPECT_EQ(seen, c.expected); }
}

// The rows at the int limits guard the width arithmetic: INT_MAX - INT_MIN is 4294967295, which
// does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 1, {0}}, IntRangeCase{-2, 2, {-2, -1, 0, 1}},
                                           IntRangeCase{0, 3, {0, 1, 2}}, IntRangeCase{3, 3, {3}}, IntRangeCase{5, 2, {5}},
                                           IntRangeCase{INT_MAX - 1, INT_MAX, {INT_MAX - 1}},
                                           IntRangeCase{INT_MIN, INT_MIN + 2, {INT_MIN, INT_MIN + 1}},
                                           IntRangeCase{INT_MIN, INT_MAX, {}}));

TEST(RandomTest, PointsLieInTheirShapesAndSpreadAround) {
    RandomStream r(17);
    Vector3 sum;
    int negativeX = 0, negativeY = 0, negativeZ = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Vector2 c = r.insideUnitCircle();
        const Vector3 s = r.insideUnitSphere();
        const Vector3 o = r.onUnitSphere();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        ASSERT_LE(s.sqrMagnitude(), 1.0f);
        ASSERT_NEAR(o.magnitude(), 1.0f, 1e-6f);
        // Evenly spread directions cancel out, so the mean of 2000 unit vectors should be near 1 /
        // sqrt(2000), about 0.022.
        sum += o;
        negativeX += c.x < 0;
        negativeY += s.y < 0;
        negativeZ += o.z < 0;
    }
    // Fixed seed: loose checks that each half of the shape is used.
    EXPECT_LT((sum / static_cast<float>(kDraws)).magnitude(), 0.1f);
    // Multiplying before dividing keeps the integer limits right: 2000 * 2 / 5 is 800 and 2000 * 3
    // / 5 is 1200, around the 1000 of an even split.
    for (int n : {negativeX, negativeY, negativeZ}) {
        EXPECT_GT(n, kDraws * 2 / 5);
        EXPECT_LT(n, kDraws * 3 / 5);
    }
}

} // namespace
} // namespace hideout
