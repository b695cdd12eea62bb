/*
 * Both functions work byte by byte through the constexpr char overload; the size test comes first
 * because std::equal reads b without checking its end.
 */
#include "platform/core/Ascii.h"

#include <algorithm>

namespace hideout {

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace hideout
