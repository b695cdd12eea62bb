#pragma once
#include <string>
#include <string_view>

namespace hideout {

// UTF-8 to code points and back. Malformed bytes, overlong forms, surrogates and values above
// U+10FFFF are dropped.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t codepoint);
    static size_t Length(std::string_view text) { return Decode(text).size(); }
};

} // namespace hideout
