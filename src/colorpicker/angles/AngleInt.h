#pragma once
#include <any>
#include <cstddef>
#include <cstdint>
#include <string>

#include "colorpicker/angles/AngleUnit.h"

namespace hideout {

// A whole-number angle with its unit. Its revolutions are rounded to whole turns (halves to
// even), so 90 degrees is 0 revolutions; compared with the right operand's tolerance.
struct AngleInt {
    static constexpr double kTolerance = 0.0;
    static constexpr bool kUsesRightTolerance = true;

    std::int32_t angle = 0;
    AngleUnit unit = AngleUnit::Radians;

    AngleInt() = default;
    AngleInt(std::int32_t a, AngleUnit u) : angle(a), unit(u) {}

    // One full turn in `unit`: 360, 400 or 6.2832.
    static double OneTurn(AngleUnit unit);
    double Revolutions() const;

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
    bool Equals(const AngleInt& o) const { return unit == o.unit && angle == o.angle; }
    bool Equals(const std::any& other) const;
    std::size_t Hash() const;
    std::string ToString(std::string_view format = {}, char decimalSeparator = '.') const;

    static AngleInt ZeroAngle() { return {0, AngleUnit::Radians}; }
    static AngleInt RightAngle() { return {1, AngleUnit::Radians}; }
    static AngleInt StraightAngle() { return {3, AngleUnit::Radians}; }
    static AngleInt CompleteAngle() { return {6, AngleUnit::Radians}; }
    static AngleInt OneDegree() { return {1, AngleUnit::Degrees}; }
    static AngleInt OneRadian() { return {1, AngleUnit::Radians}; }
    static AngleInt OneGradian() { return {1, AngleUnit::Gradians}; }
};

} // namespace hideout
