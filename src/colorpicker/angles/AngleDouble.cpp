/*
 * Holds the non-template half of the double-precision angle: turn lengths, boxed comparison,
 * hashing and text. The boxed overloads sit here because CompareToAny needs all three angle types
 * to be complete.
 */
#include "colorpicker/angles/AngleDouble.h"

#include <functional>

#include "colorpicker/angles/AngleCompare.h"

namespace hideout {

double AngleDouble::OneTurn(AngleUnit unit) {
    switch (unit) {
        case AngleUnit::Degrees:
            return 360.0;
        case AngleUnit::Gradians:
            return 400.0;
        default:
            return 6.283185307179586;
    }
}

int AngleDouble::CompareTo(const std::any& other) const { return CompareToAny(*this, other); }
bool AngleDouble::Equals(const std::any& other) const { return EqualsAny(*this, other); }

// Mixes the two fields that Equals tests, so equal angles hash alike.
std::size_t AngleDouble::Hash() const { return 5u * std::hash<double>{}(angle) + 7u * std::hash<int>{}(static_cast<int>(unit)); }

std::string AngleDouble::ToString(std::string_view format, char decimalSeparator) const {
    return FormatAngleNumber(angle, format, decimalSeparator) + " " + AngleUnitName(unit) + " (AngleDouble)";
}

} // namespace hideout
