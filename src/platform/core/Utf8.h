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
    // Characters (code points) in the text; a malformed byte counts as none.
    static size_t Length(std::string_view text) { return Decode(text).size(); }
    // True when every byte belongs to a well-formed sequence.
    static bool IsValid(std::string_view text);
    // The length of the well-formed sequence starting at text[at] and its code point in `codepoint`;
    // 0 when the byte there starts none.
    static size_t SequenceAt(std::string_view text, size_t at, char32_t& codepoint);
};

} // namespace hideout
