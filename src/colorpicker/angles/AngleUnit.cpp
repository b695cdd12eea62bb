/*
 * Turns units and numbers into the text that the angle types' ToString joins together. The
 * FormatAngleNumber overloads feed one template, which parses the format, picks a std::to_chars
 * call and swaps the decimal point last.
 */
#include "colorpicker/angles/AngleUnit.h"

#include <charconv>
#include <cmath>

namespace hideout {

const char* AngleUnitName(AngleUnit unit) {
    switch (unit) {
        case AngleUnit::Degrees:
            return "Degrees";
        case AngleUnit::Radians:
            return "Radians";
        case AngleUnit::Gradians:
            return "Gradians";
    }
    return "";
}

namespace {
template <class N>
std::string Format(N value, std::string_view format, char decimalSeparator) {
    // Large enough for the longest fixed form of a double: a sign, 309 digits, the point and 99
    // decimals.
    char buf[512];
    std::to_chars_result res{buf, std::errc()};
    int precision = -1;
    char kind = 'G';
    if (!format.empty()) {
        kind = static_cast<char>(format[0] & ~0x20); // upper case
        if (format.size() > 1) {
            int digits = 0;
            auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), digits);
            // The whole tail has to be a number from 0 to 99; "F2x" or "F100" falls back to the
            // shortest form.
            if (ec == std::errc() && end == format.data() + format.size() && digits >= 0 && digits <= 99)
                precision = digits;
            else
                kind = 'G';
        }
    }
    // Infinity and NaN skip the fixed branch and are written by the plain to_chars call.
    if (kind == 'F' && std::isfinite(static_cast<double>(value)))
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision < 0 ? 2 : precision);
    else if (kind == 'E')
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision < 0 ? 6 : precision);
    else
        res = std::to_chars(buf, buf + sizeof buf, value);
    if (res.ec != std::errc()) return "?";
    std::string out(buf, res.ptr);
    if (decimalSeparator != '.')
        for (char& c : out)
            if (c == '.') c = decimalSeparator;
    return out;
}
} // namespace

std::string FormatAngleNumber(double value, std::string_view format, char sep) { return Format(value, format, sep); }
std::string FormatAngleNumber(float value, std::string_view format, char sep) { return Format(value, format, sep); }
std::string FormatAngleNumber(std::int32_t value, std::string_view format, char sep) {
    // Keeps integers in plain digits; as a double, 100000 would come out as "1e+05", the shorter
    // spelling.
    if (format.empty() || ((format[0] & ~0x20) == 'G' && format.size() == 1)) return std::to_string(value);
    return Format(static_cast<double>(value), format, sep);
}

} // namespace hideout
