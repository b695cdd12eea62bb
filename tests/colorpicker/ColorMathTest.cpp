/*
 * Pins the arithmetic under the colour picker: RGB to HSV and back, packing into 32 bits, pixel
 * lookup, reference ids and hue angles. Tables aim at the edges, where input is NaN, out of range,
 * halfway between integers or past the end of a circle. What such input gives depends on the
 * function: some zero it, some clamp it, some ignore it and some wrap it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colorpicker/angles/AngleFloat.h"
#include "colorpicker/ColorPicker.h"
#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/colormath/HSVColor.h"
#include "colorpicker/configuration/SerializableGuid.h"

namespace hideout {
namespace {

void ExpectHsv(const HSVColor& c, float h, float s, float v, float a) {
    EXPECT_NEAR(c.h, h, 1e-5f);
    EXPECT_NEAR(c.s, s, 1e-5f);
    EXPECT_NEAR(c.v, v, 1e-5f);
    EXPECT_NEAR(c.a, a, 1e-5f);
}

TEST(HSVColorTest, ConversionTable) {
    struct Case {
        Color rgb;
        float h, s, v, a;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Magenta comes out at -1/6 of the circle, and adding 1 gives 5/6. In the row with red 2 only
    // the value is zeroed; hue and saturation are still those of pure red.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1, 1},
        {{0, 1, 0, 1}, 1.0f / 3.0f, 1, 1, 1},
        {{0, 0, 1, 0.5f}, 2.0f / 3.0f, 1, 1, 0.5f},
        {{1, 0, 1, 1}, 5.0f / 6.0f, 1, 1, 1}, // negative hue wraps
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f, 1},
        {{2, 0, 0, 1}, 0, 1, 0, 1},    // value above 1 becomes 0: black
        {{1, 0, 0, 1.5f}, 0, 1, 1, 0}, // so does alpha
        {{nan, 0, 0, 1}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) ExpectHsv(HSVColor::FromRGB(c.rgb), c.h, c.s, c.v, c.a);
}

TEST(HSVColorTest, ConstructorZeroesAndSettersKeepOutOfRangeComponents) {
    ExpectHsv(HSVColor(1.2f, -0.1f, 0.5f, 1.0f), 0, 0, 0.5f, 1);
    HSVColor c(0.25f, 0.5f, 0.75f, 1.0f);
    // Setters treat bad input differently from the constructor, which turned hue 1.2 into 0: here
    // the call is dropped and the old component stays.
    c.SetH(1.5f);
    c.SetS(std::numeric_limits<float>::quiet_NaN());
    c.SetV(0.1f);
    ExpectHsv(c, 0.25f, 0.5f, 0.1f, 1);
}

TEST(HSVColorTest, ToRgbTreatsHueOneAsRedAndInverseAsGiven) {
    const Color red = HSVColor(1, 1, 1, 1).ToRGB();
    EXPECT_NEAR(red.r, 1, 1e-6f);
    EXPECT_NEAR(red.g, 0, 1e-6f);
    EXPECT_NEAR(red.b, 0, 1e-6f);
    // The hue goes half way round, 0.9 + 0.5 = 1.4, and wraps to 0.4; saturation and value become
    // one minus themselves, and alpha stays.
    ExpectHsv(HSVColor(0.9f, 0.2f, 0.3f, 1).Inverse(), 0.4f, 0.8f, 0.7f, 1);
    EXPECT_EQ(HSVColor(0, 1, 1, 1).ToString(), "H : 0.00, S : 1.00, V : 1.00, A : 1.00");
    // Hue one half is cyan, so red is the smallest channel, 0.5 * (1 - 0.5) = 0.25, while green
    // and blue hold the value 0.5.
    EXPECT_EQ(HSVColor(0.5f, 0.5f, 0.5f, 0.5f).ToRGB32(), Color32(64, 128, 128, 128)); // 63.75 -> 64, 127.5 -> 128
}

TEST(ColorUtilityTest, PackingTable) {
    struct Case {
        Color color;
        uint32_t packed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Red fills the top byte, then green, blue and alpha.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0xFF0000FFu},
        {{0.5f, 0.5f, 0.5f, 1}, 0x808080FFu},                // 127.5: half to even is 128
        {{2, -1, nan, nan}, 0xFF000000u},                    // clamped; NaN packs as 0
        {{1.5f / 255.0f, 2.5f / 255.0f, 0, 0}, 0x02020000u}, // 1.5 -> 2, 2.5 -> 2
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<uint32_t>(ColorUtility::CompressColor(c.color)), c.packed);
    const Color green = ColorUtility::DecompressColor(static_cast<int32_t>(0x00FF0080u));
    EXPECT_FLOAT_EQ(green.r, 0);
    EXPECT_FLOAT_EQ(green.g, 1);
    EXPECT_FLOAT_EQ(green.b, 0);
    EXPECT_FLOAT_EQ(green.a, 128.0f / 255.0f);
    // This number is negative as an int32_t; a right shift that kept the sign would give -1 for
    // red instead of 255.
    EXPECT_FLOAT_EQ(ColorUtility::DecompressColor(static_cast<int32_t>(0xFF0000FFu)).r, 1.0f); // top byte unsigned
}

TEST(ColorPickerSampleTest, TouchCoordinatesRoundHalfToEvenAndClamp) {
    struct Case {
        float x;
        int width, column;
    };
    // 1919.7 rounds to 1920, one past the last column, so the limit must hold after rounding too.
    // 1e30 does not fit an int, and converting it unchecked is undefined in C++.
    const Case cases[] = {{10.5f, 1920, 10},
                          {11.5f, 1920, 12},
                          {1919.7f, 1920, 1919},
                          {-3, 1920, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 1920, 0},
                          {1e30f, 1920, 1919}};
    for (const Case& c : cases) EXPECT_EQ(ColorPicker::SampleCoordinate(c.x, c.width), c.column) << c.x;
}

TEST(SerializableGuidTest, HalvesAreNonNegativeAndPrintAs32HexDigits) {
    std::array<uint8_t, 16> bytes{};
    bytes[0] = 0x01;                              // part1 = 1
    for (int i = 8; i < 16; ++i) bytes[i] = 0xFF; // part2 = -1 -> 1
    SerializableGuid id = SerializableGuid::FromBytes(bytes);
    EXPECT_EQ(id.ToString(), "00000000000000010000000000000001");

    std::array<uint8_t, 16> smallest{};
    smallest[7] = 0x80; // part1 = the smallest 64-bit number
    // The magnitude of this number does not fit in a signed 64-bit integer, so part1 becomes the
    // maximum instead.
    id = SerializableGuid::FromBytes(smallest);
    EXPECT_EQ(id.part1, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(SerializableGuid::IsReferenceText(id.ToString()));

    SerializableGuid back;
    ASSERT_TRUE(SerializableGuid::Parse(id.ToString(), back));
    EXPECT_EQ(back, id);
    // Rejected in turn: no text, 31 digits, a letter that is not hex, a 33rd character, a path, a
    // half too large for a signed 64-bit number, and upper-case digits.
    for (const char* bad :
         {"", "0000000000000001000000000000000", "0000000000000001000000000000000G", "00000000000000010000000000000001/",
          "../../../../../../../../../../etc", "8000000000000000000000000000000a", "ABCDEF00000000010000000000000001"})
        EXPECT_FALSE(SerializableGuid::Parse(bad, back)) << bad;
    EXPECT_NE(SerializableGuid::NewRandom(), SerializableGuid::Empty());
}

TEST(AngleFloatTest, HueAnglesTable) {
    // With y = 1 and x = -1 the angle is in the second quadrant; the ratio alone would give -45.
    EXPECT_NEAR(AngleFloat::Atan2(1, -1, AngleUnit::Degrees).angle, 135.0f, 1e-3f);
    struct Case {
        float angle;
        AngleUnit unit;
        float degrees;
    };
    // 500 gradians is 450 degrees, and one turn less leaves 90.
    const Case cases[] = {{-90, AngleUnit::Degrees, 270},
                          {450, AngleUnit::Degrees, 90},
                          {-3.1415927f, AngleUnit::Radians, 180},
                          {500, AngleUnit::Gradians, 90}};
    for (const Case& c : cases) EXPECT_NEAR(AngleFloat(c.angle, c.unit).ZeroTo360_DegreesAngle(), c.degrees, 1e-2f) << c.angle;
    EXPECT_FALSE(AngleFloat(90, AngleUnit::Degrees).Equals(AngleFloat(1.5707964f, AngleUnit::Radians)));
    EXPECT_EQ(AngleFloat(90, AngleUnit::Degrees).CompareTo(AngleFloat(1.5707964f, AngleUnit::Radians)), 0);
    EXPECT_EQ(AngleFloat(1, AngleUnit::Degrees).CompareTo(AngleFloat(0, AngleUnit::Degrees)), 1);
}

} // namespace
} // namespace hideout
