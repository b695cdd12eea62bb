/*
 * Converts between UTF-8 bytes and code points and drops what it cannot convert instead of
 * reporting an error. Decode reads a lead byte, gathers its continuation bytes and checks the
 * finished value. Append does the reverse for one code point, and Encode runs it over a whole
 * string. Both directions refuse surrogates and values above 0x10FFFF.
 */
#include "platform/ui/Utf8.h"

namespace hideout {

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound and the string
    // does not grow again.
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // Smallest value that needs a sequence of this length. C0 80 decodes to 0, below its
        // minimum of 0x80, and is dropped as overlong.
        char32_t min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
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
            // A continuation byte without a lead, or a byte from F8 up, is stepped over alone.
            ++i;
            continue;
        }
        if (i + static_cast<size_t>(extra) >= n) break; // cut off at the end
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again: E2
            // 41 42 still yields A and B.
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        out.push_back(cp);
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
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
