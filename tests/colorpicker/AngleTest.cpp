/*
 * Checks that the three angle types order, equate, hash and print by fixed rules. Ordering turns
 * both operands into revolutions first, so angles of different units or types can tie, while
 * equality looks at the stored number, unit and type and so can disagree with it. The tests share
 * no state and pin exact results, so a change of tolerance, rounding or hash multiplier shows up
 * here.
 */
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <string>

#include "colorpicker/angles/AngleCompare.h"

namespace hideout {
namespace {

using U = AngleUnit;

// a.CompareTo(b) for pairs across the three types: revolutions compared with the left operand's
// tolerance (AngleInt takes the right one's); AngleInt revolutions are whole turns.
TEST(AngleTest, ComparisonTableAcrossTypes) {
    struct Case {
        const char* what;
        int got, expected;
    };
    // 90 degrees is 0.25 of a turn, which an AngleInt rounds to 0, so it is below the float's
    // 0.25. For the tolerances, 0.000001 degree is about 2.8e-9 of a turn and ties at 1e-8, while
    // 0.00001 is about 2.8e-8 and does not. The last row compares -0.25 with 0.75 turns: angles
    // are not wrapped before they are compared.
    const Case cases[] = {
        {"int 90 deg vs float 90 deg", AngleInt(90, U::Degrees).CompareTo(AngleFloat(90, U::Degrees)), -1},
        {"float 90 deg vs int 90 deg", AngleFloat(90, U::Degrees).CompareTo(AngleInt(90, U::Degrees)), 1},
        {"int 90 deg vs int 0 deg", AngleInt(90, U::Degrees).CompareTo(AngleInt(0, U::Degrees)), 0},
        {"int 180 deg vs int 0 deg (half a turn rounds to 0)", AngleInt(180, U::Degrees).CompareTo(AngleInt(0, U::Degrees)), 0},
        {"int 540 deg vs int 0 deg (1.5 turns round to 2)", AngleInt(540, U::Degrees).CompareTo(AngleInt(0, U::Degrees)), 1},
        {"double 90 deg vs float quarter turn", AngleDouble(90, U::Degrees).CompareTo(AngleFloat(1.5707964f, U::Radians)), 0},
        {"double 90 deg vs double 100 grad", AngleDouble(90, U::Degrees).CompareTo(AngleDouble(100, U::Gradians)), 0},
        {"double within 1e-8 of a turn", AngleDouble(360.000001, U::Degrees).CompareTo(AngleDouble(360, U::Degrees)), 0},
        {"double beyond 1e-8", AngleDouble(360.00001, U::Degrees).CompareTo(AngleDouble(360, U::Degrees)), 1},
        {"float within 1e-4", AngleFloat(360.01f, U::Degrees).CompareTo(AngleDouble(360, U::Degrees)), 0},
        {"double vs float, double's tolerance", AngleDouble(360.01, U::Degrees).CompareTo(AngleFloat(360, U::Degrees)), 1},
        {"int 6 rad vs double full turn", AngleInt(6, U::Radians).CompareTo(AngleDouble::CompleteAngle()), 0},
        {"int 400 grad vs int 1 deg", AngleInt(400, U::Gradians).CompareTo(AngleInt(1, U::Degrees)), 1},
        {"float -90 deg vs float 270 deg", AngleFloat(-90, U::Degrees).CompareTo(AngleFloat(270, U::Degrees)), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(AngleInt(90, U::Degrees) < AngleFloat(90, U::Degrees));
    EXPECT_FALSE(AngleInt(90, U::Degrees) > AngleFloat(90, U::Degrees));
    EXPECT_TRUE(AngleFloat(90, U::Degrees) > AngleInt(90, U::Degrees));
    // Both sides round to 0 turns, so neither is less nor greater, though their stored numbers
    // differ.
    EXPECT_FALSE(AngleInt(90, U::Degrees) < AngleInt(0, U::Degrees));
    EXPECT_FALSE(AngleInt(90, U::Degrees) > AngleInt(0, U::Degrees));
}

TEST(AngleTest, CompareToNoObjectOrAnotherKindIsTheLargestInt) {
    const std::any nothing;
    EXPECT_EQ(AngleFloat(1, U::Degrees).CompareTo(nothing), INT_MAX);
    EXPECT_EQ(AngleDouble(1, U::Degrees).CompareTo(nothing), INT_MAX);
    EXPECT_EQ(AngleInt(1, U::Degrees).CompareTo(nothing), INT_MAX);
    EXPECT_EQ(AngleFloat(1, U::Degrees).CompareTo(std::any(std::string("90 degrees"))), INT_MAX);
    // The any holds a plain int here, which is not converted to an angle.
    EXPECT_EQ(AngleInt(1, U::Degrees).CompareTo(std::any(90)), INT_MAX);
    // Boxed angles of any of the three types compare.
    EXPECT_EQ(AngleInt(90, U::Degrees).CompareTo(std::any(AngleFloat(90, U::Degrees))), -1);
    EXPECT_EQ(AngleDouble(720, U::Degrees).CompareTo(std::any(AngleInt(1, U::Degrees))), 1);
    EXPECT_EQ(AngleFloat(0, U::Degrees).CompareTo(std::any(AngleDouble(0, U::Radians))), 0);
}

TEST(AngleTest, EqualityHashNamedAnglesAndText) {
    // Same type, unit and number only.
    EXPECT_TRUE(AngleInt(90, U::Degrees).Equals(AngleInt(90, U::Degrees)));
    EXPECT_FALSE(AngleInt(90, U::Degrees).Equals(std::any(AngleFloat(90, U::Degrees))));
    // These two tie in CompareTo, as both are a quarter turn, but they differ in unit and number.
    EXPECT_FALSE(AngleDouble(90, U::Degrees).Equals(AngleDouble(1.5707963267948966, U::Radians)));
    EXPECT_TRUE(AngleDouble(90, U::Degrees).Equals(std::any(AngleDouble(90, U::Degrees))));
    EXPECT_FALSE(AngleDouble(90, U::Degrees).Equals(std::any()));
    EXPECT_EQ(AngleInt(90, U::Degrees).Hash(), AngleInt(90, U::Degrees).Hash());
    // Number and unit are hashed apart and summed with multipliers that depend on the type; the
    // unit goes in as 3 for Degrees and 13 for Radians.
    EXPECT_EQ(AngleInt(7, U::Degrees).Hash(), 11u * std::hash<std::int32_t>{}(7) + 13u * std::hash<int>{}(3));
    EXPECT_EQ(AngleDouble(2.5, U::Radians).Hash(), 5u * std::hash<double>{}(2.5) + 7u * std::hash<int>{}(13));

    EXPECT_EQ(AngleInt::ZeroAngle().angle, 0);
    // Integer radians drop the fraction: 1.57 gives 1, 3.14 gives 3 and 6.28 gives 6.
    EXPECT_EQ(AngleInt::RightAngle().angle, 1);
    EXPECT_EQ(AngleInt::StraightAngle().angle, 3);
    EXPECT_EQ(AngleInt::CompleteAngle().angle, 6);
    EXPECT_EQ(AngleInt::CompleteAngle().unit, U::Radians);
    EXPECT_EQ(AngleInt::OneDegree().unit, U::Degrees);
    EXPECT_EQ(AngleInt::OneGradian().unit, U::Gradians);
    EXPECT_DOUBLE_EQ(AngleDouble::StraightAngle().Revolutions(), 0.5);
    // 6 radians is about 0.955 of a turn and rounds to 1, so the shortened complete angle still
    // counts as a full turn.
    EXPECT_EQ(AngleInt(6, U::Radians).Revolutions(), 1.0);

    EXPECT_EQ(AngleInt(90, U::Degrees).ToString(), "90 Degrees (AngleInt)");
    EXPECT_EQ(AngleFloat(1.5f, U::Radians).ToString(), "1.5 Radians (AngleFloat)");
    EXPECT_EQ(AngleDouble(0.1, U::Gradians).ToString(), "0.1 Gradians (AngleDouble)");
    EXPECT_EQ(AngleDouble(3.14159, U::Radians).ToString("F2"), "3.14 Radians (AngleDouble)");
    // The format letter may be lower case, and the given separator takes the place of the point.
    EXPECT_EQ(AngleDouble(3.14159, U::Radians).ToString("f3", ','), "3,142 Radians (AngleDouble)");
    EXPECT_EQ(AngleInt(90, U::Degrees).ToString("F1"), "90.0 Degrees (AngleInt)");
    EXPECT_EQ(AngleFloat(1250.0f, U::Degrees).ToString("E2"), "1.25e+03 Degrees (AngleFloat)");
    // An unknown format falls back to the plain text instead of failing.
    EXPECT_EQ(AngleFloat(2.0f, U::Degrees).ToString("bogus"), "2 Degrees (AngleFloat)");
}

} // namespace
} // namespace hideout
