#pragma once
#include <string>
#include <string_view>

namespace hideout {

// Case folding of ASCII letters only, the same in every locale: other bytes (UTF-8 included) stay.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string AsciiLower(std::string_view text);

// Equal but for the case of ASCII letters.
bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace hideout
