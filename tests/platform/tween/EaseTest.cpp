/*
 * Checks easing curves at their start, middle and end against known values, then with input
 * outside the range 0 to 1.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace hideout {
namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    // May exceed 1: OutBack overshoots to about 1.088 before it settles, so an eased value need
    // not stay between 0 and 1.
    float atHalf;
};

TEST(Ease, StartsAtZeroEndsAtOneAndPassesTheMiddleWhereItShould) {
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", 0.5f},         {Ease::InSine, "InSine", 0.29289322f},  {Ease::OutSine, "OutSine", 0.70710678f},
        {Ease::InOutSine, "InOutSine", 0.5f},   {Ease::InQuad, "InQuad", 0.25f},        {Ease::OutQuad, "OutQuad", 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.5f},   {Ease::InCubic, "InCubic", 0.125f},     {Ease::OutCubic, "OutCubic", 0.875f},
        {Ease::InOutCubic, "InOutCubic", 0.5f}, {Ease::OutBack, "OutBack", 1.0876975f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-6f) << c.name;
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f) << c.name;
    }
}

TEST(Ease, ClampsTimeOutsideTheCurve) {
    // (1 - cos(45 degrees)) / 2 = (1 - 0.7071) / 2, about 0.1464.
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.25f), 0.14644661f, 1e-6f);
    EXPECT_EQ(EaseValue(Ease::OutBack, -3.0f), 0.0f);
    EXPECT_NEAR(EaseValue(Ease::OutBack, 7.0f), 1.0f, 1e-6f);
    // NaN compares false with everything, so plain range comparisons would not catch it; the
    // expected result is 0.
    EXPECT_EQ(EaseValue(Ease::Linear, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

} // namespace
} // namespace hideout
