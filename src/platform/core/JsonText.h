#pragma once
#include <string>
#include <string_view>

namespace hideout {

// What every JSON text from outside must pass before it is parsed. The JSON reader stops at a NUL
// byte as if the text ended there, so whatever followed would be ignored without a word.
class JsonText {
public:
    // Empty when the text may be parsed, else the problem ("a NUL byte at byte 12").
    static std::string Problem(std::string_view text);
};

} // namespace hideout
