/*
 * Turns marked-up UTF-8 into a flat list of styled code points in a single pass. Bold is a depth
 * counter and colour is a stack, tracked independently, so the two kinds of tag may overlap as
 * well as nest. StripTags runs the same parser and drops the styles, which keeps its idea of a
 * visible character identical to that of Parse.
 */
#include "platform/ui/RichText.h"

#include "platform/core/Utf8.h"

namespace hideout {

namespace {

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

bool StartsWith(const std::u32string& s, size_t at, std::u32string_view prefix) {
    // Near the end of the text compare sees a shorter piece, which simply does not match; `at`
    // must not exceed the text's length.
    return s.compare(at, prefix.size(), prefix) == 0;
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        int v[8] = {};
        for (size_t i = 0; i < hex.size(); ++i) {
            v[i] = HexDigit(static_cast<char32_t>(static_cast<unsigned char>(hex[i])));
            if (v[i] < 0) return std::nullopt;
        }
        // Multiplying by 17 doubles a hex digit: 8 becomes 136, which is 0x88, and F becomes 255.
        if (hex.size() == 3) return Color(v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1.0f);
        // Six digits mean opaque; with eight, a last pair of 80 gives 128 / 255, about 0.5.
        const float a = hex.size() == 8 ? static_cast<float>(v[6] * 16 + v[7]) / 255.0f : 1.0f;
        return Color(static_cast<float>(v[0] * 16 + v[1]) / 255.0f, static_cast<float>(v[2] * 16 + v[3]) / 255.0f,
                     static_cast<float>(v[4] * 16 + v[5]) / 255.0f, a);
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", Color::red()},
        {"green", Color::green()},
        {"blue", Color::blue()},
        {"white", Color::white()},
        {"black", Color::black()},
        {"yellow", Color::yellow()},
        {"orange", {1.0f, 0.5f, 0.0f, 1.0f}},
        {"cyan", Color::cyan()},
        {"magenta", Color::magenta()},
        {"grey", Color::gray()},
        {"gray", Color::gray()},
    };
    // Names match exactly, case included, so "Red" yields nothing.
    for (const Named& n : kNames)
        if (n.name == text) return n.color;
    return std::nullopt;
}

std::vector<RichChar> RichText::Parse(std::string_view utf8, bool richText, bool bold) {
    const std::u32string s = Utf8::Decode(utf8);
    std::vector<RichChar> out;
    out.reserve(s.size());
    int boldDepth = 0;
    std::vector<Color32> colors;
    for (size_t i = 0; i < s.size(); ++i) {
        if (richText && s[i] == U'<') {
            const size_t close = s.find(U'>', i);
            // Without a closing bracket the '<' falls through and is emitted as an ordinary
            // character.
            if (close != std::u32string::npos) {
                const size_t len = close - i + 1;
                bool consumed = false;
                if (StartsWith(s, i, U"<b>")) {
                    ++boldDepth;
                    consumed = true;
                } else if (StartsWith(s, i, U"</b>") && boldDepth > 0) {
                    --boldDepth;
                    consumed = true;
                } else if (StartsWith(s, i, U"</color>") && !colors.empty()) {
                    colors.pop_back();
                    consumed = true;
                } else if (StartsWith(s, i, U"<color=") && len > 8) {
                    // The prefix is 7 characters and the bracket one more, so a length above 8
                    // means the value is not empty. For "<color=red>" the value starts at offset 7
                    // and has 10 - 7 = 3 characters.
                    std::u32string value = s.substr(i + 7, close - (i + 7));
                    // The size check stops a lone quote from counting as its own pair.
                    if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    // An unreadable colour leaves the tag visible and pushes nothing, so a later
                    // </color> closes the enclosing colour if there is one.
                    if (auto c = ParseColor(Utf8::Encode(value))) {
                        colors.push_back(Color32(*c));
                        consumed = true;
                    }
                }
                if (consumed) {
                    // The loop's own increment then steps past the bracket.
                    i = close;
                    continue;
                }
            }
        }
        RichChar rc;
        rc.codepoint = s[i];
        rc.bold = bold || boldDepth > 0;
        if (!colors.empty()) {
            rc.hasColor = true;
            rc.color = colors.back();
        }
        out.push_back(rc);
    }
    return out;
}

std::string RichText::StripTags(std::string_view utf8) {
    std::u32string cps;
    for (const RichChar& c : Parse(utf8, true, false)) cps.push_back(c.codepoint);
    return Utf8::Encode(cps);
}

} // namespace hideout
