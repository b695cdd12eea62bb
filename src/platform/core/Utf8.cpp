/*
 * Converts between UTF-8 bytes and code points. Decode and IsValid both walk the text with
 * SequenceAt, which checks one sequence and gives its length; on a 0 Decode skips a byte while
 * IsValid gives up. Encode goes the other way, one code point at a time through Append.
 */
#include "platform/core/Utf8.h"

namespace hideout {

size_t Utf8::SequenceAt(std::string_view text, size_t at, char32_t& codepoint) {
    if (at >= text.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[at]);
    size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (c < 0x80) {
        codepoint = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
        // The smallest code point that needs this length. The bytes C0 80 decode to 0, which is
        // below 0x80, so they are refused as overlong.
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at <= extra) return 0; // cut off at the end
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(text[at + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // On refusal the caller's codepoint is left untouched.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codepoint = cp;
    return extra + 1;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // There are at most as many code points as bytes, so this never has to grow.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t n = SequenceAt(text, i, cp);
        if (n == 0) {
            // Moves on by a single byte, so a good character right after a broken start survives:
            // E2 41 still yields "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t n = SequenceAt(text, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // The reverse of SequenceAt: 0x20AC splits into 2, 2 and 0x2C and becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

} // namespace hideout
