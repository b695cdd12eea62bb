/*
 * Pins down colour conversion with fixed tables: RGB to HSV, the sRGB curve and the packing of
 * floats into bytes. The HSV and sRGB rows run both ways, with the forward result fed to the
 * inverse. Hue is a fraction of a turn in [0, 1), not degrees.
 */
#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

namespace hideout {
namespace {

TEST(ColorTest, HsvRoundTrips) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // For {0.2, 0.4, 0.6} blue is largest and the spread is 0.4, so saturation is 0.4 / 0.6 and
    // hue is (4 + (0.2 - 0.4) / 0.4) / 6 = 7/12.
    const Case cases[] = {
        {Color::red(), 0, 1, 1},
        {Color::green(), 1.0f / 3, 1, 1},
        {Color::blue(), 2.0f / 3, 1, 1},
        {{1, 0, 0.5f}, 11.0f / 12, 1, 1},
        {{0.2f, 0.4f, 0.6f}, 7.0f / 12, 2.0f / 3, 0.6f},
        {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, // grey: no saturation, hue 0
        {Color::white(), 0, 0, 1},
        {Color::black(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rgb));
        // Start outside the valid range so that an output left unwritten fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c.rgb));
    }
}

TEST(ColorTest, HueOfAlmostPureRedWrapsBelowOne) {
    float h = -1, s = 0, v = 0;
    // The raw hue is about -1.7e-8; adding 1 rounds to exactly 1.0f, yet the result must stay
    // below 1.
    Color::RGBToHSV({1, 0, 1e-7f, 1}, h, s, v);
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, 1.0f);
    EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), Color::red()));
    // Hue is periodic and a full turn is red again.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::red()));
    EXPECT_TRUE(Near(Color::HSVToRGB(1.25f, 1, 1), Color::HSVToRGB(0.25f, 1, 1)));
    // The last argument chooses between clamping to 1 and keeping brightness above 1.
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2, false), Color::white()));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2, true), {2, 2, 2, 1}));
}

TEST(ColorTest, SrgbTransferFunctions) {
    struct Case {
        float srgb, lin;
    };
    // 0.04045 is where the straight segment, srgb / 12.92, meets the power curve.
    const Case cases[] = {{0, 0}, {1, 1}, {0.5f, 0.2140411f}, {0.04045f, 0.0031308f}, {0.02f, 0.02f / 12.92f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.srgb);
        // Alpha gets its own value to show that the curve skips it.
        const Color s(c.srgb, c.srgb, c.srgb, 0.3f);
        const Color l = s.linear();
        EXPECT_NEAR(l.r, c.lin, 1e-6f);
        EXPECT_FLOAT_EQ(l.a, 0.3f);
        EXPECT_NEAR(l.gamma().r, c.srgb, 1e-5f);
    }
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color(0, 1, 0).grayscale(), 0.587f);
    EXPECT_FLOAT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
    EXPECT_TRUE(Near(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white()));
}

TEST(ColorTest, Color32ClampsRoundsAndRejectsNaN) {
    struct Case {
        float in;
        int out;
    };
    // 0.5 * 255 = 127.5 becomes 128; NaN becomes 0 and out-of-range input takes the nearest end.
    const Case cases[] = {{NAN, 0}, {-1, 0}, {0, 0}, {1.0f / 255, 1}, {0.5f, 128}, {0.999f, 255}, {1, 255}, {7, 255}};
    for (const Case& c : cases) EXPECT_EQ(Color32::ToByte(c.in), c.out) << c.in;
    const Color32 c = Color(NAN, 0.2f, 1.5f, 1.0f);
    EXPECT_EQ(c, Color32(0, 51, 255, 255));
    const Color back = Color32(255, 0, 51, 128);
    EXPECT_TRUE(Near(back, {1, 0, 0.2f, 128.0f / 255}));
}

} // namespace
} // namespace hideout
