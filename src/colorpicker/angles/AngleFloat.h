#pragma once
#include <any>
#include <climits>
#include <cstddef>
#include <string>

#include "colorpicker/angles/AngleUnit.h"

namespace hideout {

// An angle in single precision with its unit; comparisons go by revolutions.
struct AngleFloat {
    static constexpr float kTolerance = 0.0001f;
    static constexpr bool kUsesRightTolerance = false;

    float angle = 0.0f;
    AngleUnit unit = AngleUnit::Radians;

    AngleFloat() = default;
    AngleFloat(float a, AngleUnit u) : angle(a), unit(u) {}

    // One full turn in `unit`: 360, 400 or 6.2831855.
    static float OneTurn(AngleUnit unit);
    float Revolutions() const { return angle / OneTurn(unit); }

    // The factor table of the picker's angle library; same unit or an unknown one: unchanged.
    static float ConvertAngleTo(AngleUnit from, AngleUnit to, float angle);
    AngleFloat& ConvertTo(AngleUnit to);
    // angle - turn * floor(angle / turn), in the same unit.
    AngleFloat ConvertTo_Zero_To_OneTurn_Angle() const;
    // The above in degrees.
    float ZeroTo360_DegreesAngle() const;
    // Two-argument arc tangent, in `unit`.
    static AngleFloat Atan2(float y, float x, AngleUnit unit);

    template <AngleType O>
    bool operator<(const O& o) const {
        return AngleLess(*this, o);
    }
    template <AngleType O>
    bool operator>(const O& o) const {
        return AngleGreater(*this, o);
    }
    template <AngleType O>
    int CompareTo(const O& o) const {
        return AngleCompare(*this, o);
    }
    // -1, 0 or 1 against an angle of any of the three types; INT_MAX against nothing or anything else.
    int CompareTo(const std::any& other) const;
    // Same type, same unit and the same stored number.
    bool Equals(const AngleFloat& o) const { return unit == o.unit && angle == o.angle; }
    bool Equals(const std::any& other) const;
    std::size_t Hash() const;
    // "90 Degrees (AngleFloat)"; see FormatAngleNumber for `format`.
    std::string ToString(std::string_view format = {}, char decimalSeparator = '.') const;

    static AngleFloat ZeroAngle() { return {0.0f, AngleUnit::Radians}; }
    static AngleFloat RightAngle() { return {1.5707964f, AngleUnit::Radians}; }
    static AngleFloat StraightAngle() { return {3.1415927f, AngleUnit::Radians}; }
    static AngleFloat CompleteAngle() { return {6.2831855f, AngleUnit::Radians}; }
    static AngleFloat OneDegree() { return {1.0f, AngleUnit::Degrees}; }
    static AngleFloat OneRadian() { return {1.0f, AngleUnit::Radians}; }
    static AngleFloat OneGradian() { return {1.0f, AngleUnit::Gradians}; }
};

} // namespace hideout
