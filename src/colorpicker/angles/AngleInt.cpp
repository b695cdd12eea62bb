/*
 * Implements the whole-number angle, whose stored value is an integer but whose turn lengths and
 * revolutions are doubles. Comparisons see the rounded revolutions, while equality and hashing use
 * the stored number and unit.
 */
#include "colorpicker/angles/AngleInt.h"

#include <cmath>
#include <functional>

#include "colorpicker/angles/AngleCompare.h"

namespace hideout {

double AngleInt::OneTurn(AngleUnit unit) {
    switch (unit) {
        case AngleUnit::Degrees:
            return 360.0;
        case AngleUnit::Gradians:
            return 400.0;
        default:
            return 6.2832;
    }
}

// Under the default rounding mode 180 degrees is 0.5 and becomes 0, while 540 degrees is 1.5 and
// becomes 2.
double AngleInt::Revolutions() const { return std::nearbyint(static_cast<double>(angle) / OneTurn(unit)); }

int AngleInt::CompareTo(const std::any& other) const { return CompareToAny(*this, other); }
bool AngleInt::Equals(const std::any& other) const { return EqualsAny(*this, other); }

std::size_t AngleInt::Hash() const {
    return 11u * std::hash<std::int32_t>{}(angle) + 13u * std::hash<int>{}(static_cast<int>(unit));
}

std::string AngleInt::ToString(std::string_view format, char decimalSeparator) const {
    return FormatAngleNumber(angle, format, decimalSeparator) + " " + AngleUnitName(unit) + " (AngleInt)";
}

} // namespace hideout
