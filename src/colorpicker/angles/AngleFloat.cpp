/*
 * Implements the single-precision angle: unit conversion, wrapping into one turn, arc tangent,
 * hashing and text. Conversion goes through one factor table, which ConvertTo applies in place and
 * the wrapping and arc tangent helpers reuse on local copies.
 */
#include "colorpicker/angles/AngleFloat.h"

#include "colorpicker/angles/AngleCompare.h"

#include <cmath>
#include <functional>

namespace hideout {

float AngleFloat::OneTurn(AngleUnit unit) {
    switch (unit) {
        case AngleUnit::Degrees:
            return 360.0f;
        case AngleUnit::Gradians:
            return 400.0f;
        default:
            return 6.2831855f;
    }
}

float AngleFloat::ConvertAngleTo(AngleUnit from, AngleUnit to, float a) {
    using U = AngleUnit;
    if (from == to) return a;
    if (from == U::Degrees && to == U::Gradians) return a * 1.111111f;
    if (from == U::Radians && to == U::Gradians) return a * 63.661976f;
    if (from == U::Degrees && to == U::Radians) return a * 0.0174533f;
    if (from == U::Gradians && to == U::Radians) return a * 0.015708f;
    if (from == U::Radians && to == U::Degrees) return a * 57.29578f;
    if (from == U::Gradians && to == U::Degrees) return a * 0.9f;
    return a;
}

AngleFloat& AngleFloat::ConvertTo(AngleUnit to) {
    // Must run before unit is overwritten, since the old unit selects the factor.
    angle = ConvertAngleTo(unit, to, angle);
    unit = to;
    return *this;
}

AngleFloat AngleFloat::ConvertTo_Zero_To_OneTurn_Angle() const {
    const float turn = OneTurn(unit);
    // floor rounds towards minus infinity, so negative angles wrap upwards: -90 degrees gives -90
    // - 360 * (-1) = 270, and 360 gives 0.
    return {angle - turn * std::floor(angle / turn), unit};
}

float AngleFloat::ZeroTo360_DegreesAngle() const {
    // Works on a copy, so the in-place ConvertTo below leaves this object untouched.
    AngleFloat a = ConvertTo_Zero_To_OneTurn_Angle();
    return a.ConvertTo(AngleUnit::Degrees).angle;
}

AngleFloat AngleFloat::Atan2(float y, float x, AngleUnit unit) {
    // std::atan2 yields -pi to pi and nothing wraps it here: y = -1, x = 0 in degrees gives about
    // -90, not 270.
    AngleFloat a(std::atan2(y, x), AngleUnit::Radians);
    return a.ConvertTo(unit);
}

std::size_t AngleFloat::Hash() const { return 2u * std::hash<float>{}(angle) + 3u * std::hash<int>{}(static_cast<int>(unit)); }

int AngleFloat::CompareTo(const std::any& other) const { return CompareToAny(*this, other); }
bool AngleFloat::Equals(const std::any& other) const { return EqualsAny(*this, other); }

std::string AngleFloat::ToString(std::string_view format, char decimalSeparator) const {
    return FormatAngleNumber(angle, format, decimalSeparator) + " " + AngleUnitName(unit) + " (AngleFloat)";
}

} // namespace hideout
