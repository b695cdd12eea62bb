#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Color32.h"

namespace hideout {

// One visible character of a text with the style its tags gave it.
struct RichChar {
    char32_t codepoint = 0;
    bool bold = false;
    bool hasColor = false;
    Color32 color;
};

// The markup subset of interface text: <b>..</b> and <color=#RRGGBB>, <color=#RRGGBBAA> or a
// colour name, closed by </color>. Tags nest; recognised tags are invisible. Anything else that
// looks like a tag (and a closing tag with nothing open) stays as written.
class RichText {
public:
    static std::vector<RichChar> Parse(std::string_view utf8, bool richText, bool bold);
    // The visible characters only, as UTF-8.
    static std::string StripTags(std::string_view utf8);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the names red, green, blue, white, black, yellow,
    // orange, cyan, magenta, grey/gray.
    static std::optional<Color> ParseColor(std::string_view text);
};

} // namespace hideout
