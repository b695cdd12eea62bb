#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace hideout {

enum class AngleUnit : std::uint8_t { Degrees = 3, Radians = 13, Gradians = 23 };

const char* AngleUnitName(AngleUnit unit);

// A number in an angle's text form. `format` is empty or "G" (shortest exact form), "F<n>" (n
// decimals, fixed) or "E<n>" (n decimals, exponent), either case; `decimalSeparator` stands in for
// the point. An unknown format gives the shortest form. Locale-independent.
std::string FormatAngleNumber(double value, std::string_view format = {}, char decimalSeparator = '.');
std::string FormatAngleNumber(float value, std::string_view format = {}, char decimalSeparator = '.');
std::string FormatAngleNumber(std::int32_t value, std::string_view format = {}, char decimalSeparator = '.');

// AngleDouble, AngleFloat and AngleInt: compared by revolutions. The left operand's tolerance
// applies, except that AngleInt takes its right operand's (and 0 against another AngleInt).
template <class T>
concept AngleType = requires(const T& a) {
    {a.Revolutions()};
    { T::kTolerance } -> std::convertible_to<double>;
    { T::kUsesRightTolerance } -> std::convertible_to<bool>;
};

template <AngleType L, AngleType R>
constexpr double AngleTolerance() {
    return L::kUsesRightTolerance ? static_cast<double>(R::kTolerance) : static_cast<double>(L::kTolerance);
}

template <AngleType L, AngleType R>
bool AngleLess(const L& a, const R& b) {
    return static_cast<double>(a.Revolutions()) + AngleTolerance<L, R>() < static_cast<double>(b.Revolutions());
}

template <AngleType L, AngleType R>
bool AngleGreater(const L& a, const R& b) {
    return static_cast<double>(a.Revolutions()) > static_cast<double>(b.Revolutions()) + AngleTolerance<L, R>();
}

template <AngleType L, AngleType R>
int AngleCompare(const L& a, const R& b) {
    return AngleLess(a, b) ? -1 : (AngleGreater(a, b) ? 1 : 0);
}

} // namespace hideout
