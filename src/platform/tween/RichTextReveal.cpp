/*
 * Splits marked-up text once into character and tag tokens, then builds any prefix by replaying
 * them. The constructor pairs a closing tag with the nearest open tag of the same name, and Prefix
 * uses those pairs to append the closers still owed. Tokens hold offsets into the object's own
 * copy of the text, so they don't depend on the caller's string.
 */
#include "platform/tween/RichTextReveal.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/core/Ascii.h"

namespace hideout {
namespace {

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::string LowerName(std::string_view body) {
    std::string name;
    for (char c : body) {
        if (!NameChar(c)) break;
        name += AsciiLower(c);
    }
    return name;
}

// A stray continuation byte counts as one character, so the scan still moves forward on malformed
// UTF-8.
size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

RichTextReveal::RichTextReveal(std::string_view text, const std::vector<std::string>& tagNames) : text_(text) {
    const auto known = [&](const std::string& name) {
        return std::find(tagNames.begin(), tagNames.end(), name) != tagNames.end();
    };
    struct OpenTag {
        std::string name;
        size_t token;
    };
    std::vector<OpenTag> open;
    size_t i = 0;
    while (i < text_.size()) {
        if (text_[i] == '<') {
            // Stopping at either bracket means an opening bracket that meets another one first is
            // plain text, and the second can still start a tag.
            const size_t end = text_.find_first_of("<>", i + 1);
            if (end != std::string::npos && text_[end] == '>') {
                const std::string_view body = std::string_view(text_).substr(i + 1, end - i - 1);
                const bool closing = !body.empty() && body[0] == '/';
                const std::string_view nameAt = closing ? body.substr(1) : body;
                const std::string name = LowerName(nameAt);
                const size_t index = tokens_.size();
                if (!name.empty() && known(name) && !closing) {
                    // Lone until a matching closer turns it into Open, so a tag that is never
                    // closed gets no closer in Prefix.
                    tokens_.push_back({Kind::Lone, i, end + 1 - i});
                    if (body.back() != '/') open.push_back({name, index});
                    i = end + 1;
                    continue;
                }
                // The name must fill the whole body: a space after it makes the tag visible text.
                if (!name.empty() && closing && name.size() + 1 == body.size()) {
                    const auto match = std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& o) { return o.name == name; });
                    if (match != open.rend()) {
                        tokens_.push_back({Kind::Close, i, end + 1 - i});
                        tokens_[match->token].kind = Kind::Open;
                        tokens_[match->token].close = int(index);
                        // Dropping the match and everything opened after it keeps the pairs
                        // strictly nested, which the pop in Prefix relies on.
                        open.erase(std::prev(match.base()), open.end()); // inner tags never closed stay lone
                        i = end + 1;
                        continue;
                    }
                }
            }
        }
        // The clamp keeps a sequence cut off at the end of the text from running past it.
        const size_t length = std::min(CodePointLength(static_cast<unsigned char>(text_[i])), text_.size() - i);
        tokens_.push_back({Kind::Char, i, length});
        ++visible_;
        i += length;
    }
}

std::string RichTextReveal::Prefix(int visibleCharacters) const {
    if (visibleCharacters >= visible_) return text_;
    std::string out;
    if (visibleCharacters <= 0) return out;
    std::vector<int> closers; // Close tokens still owed, innermost last
    int shown = 0;
    for (const Token& t : tokens_) {
        // After the last shown character only closing tags still come (nesting puts each on top).
        if (shown == visibleCharacters && t.kind != Kind::Close) break;
        if (t.kind == Kind::Char) ++shown;
        if (t.kind == Kind::Open) closers.push_back(t.close);
        if (t.kind == Kind::Close) closers.pop_back();
        out.append(text_, t.begin, t.length);
    }
    // With ab in bold followed by c, Prefix(1) stops at b owing one closer, so a comes out still
    // bold.
    for (size_t k = closers.size(); k-- > 0;) {
        const Token& c = tokens_[size_t(closers[k])];
        out.append(text_, c.begin, c.length);
    }
    return out;
}

} // namespace hideout
