/*
 * Declares a double-precision angle that keeps its number in the unit it was given. Ordering
 * divides by the unit's turn and compares the quotients through the shared Angle templates, while
 * Equals looks at the stored fields. The same calls also take a std::any.
 */
#pragma once
#include <any>
#include <cstddef>
#include <string>

#include "colorpicker/angles/AngleUnit.h"

namespace hideout {

// An angle in double precision with its unit; comparisons go by revolutions.
struct AngleDouble {
    // Measured in revolutions, not in the stored unit: 0.00000001 of a turn is 0.0000036 degrees.
    static constexpr double kTolerance = 0.00000001;
    static constexpr bool kUsesRightTolerance = false;

    double angle = 0.0;
    AngleUnit unit = AngleUnit::Radians;

    AngleDouble() = default;
    AngleDouble(double a, AngleUnit u) : angle(a), unit(u) {}

    // One full turn in `unit`: 360, 400 or 6.283185307179586.
    static double OneTurn(AngleUnit unit);
    double Revolutions() const { return angle / OneTurn(unit); }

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
    int CompareTo(const std::any& other) const;
    // Stricter than CompareTo: 180 degrees and 200 gradians are both 0.5 revolutions and compare
    // as 0, yet are not Equal.
    bool Equals(const AngleDouble& o) const { return unit == o.unit && angle == o.angle; }
    // An AngleFloat or AngleInt argument converts to std::any, lands here and gives false.
    bool Equals(const std::any& other) const;
    std::size_t Hash() const;
    std::string ToString(std::string_view format = {}, char decimalSeparator = '.') const;

    static AngleDouble ZeroAngle() { return {0.0, AngleUnit::Radians}; }
    static AngleDouble RightAngle() { return {1.5707963267948966, AngleUnit::Radians}; }
    static AngleDouble StraightAngle() { return {3.141592653589793, AngleUnit::Radians}; }
    static AngleDouble CompleteAngle() { return {6.283185307179586, AngleUnit::Radians}; }
    static AngleDouble OneDegree() { return {1.0, AngleUnit::Degrees}; }
    static AngleDouble OneRadian() { return {1.0, AngleUnit::Radians}; }
    static AngleDouble OneGradian() { return {1.0, AngleUnit::Gradians}; }
};

} // namespace hideout
