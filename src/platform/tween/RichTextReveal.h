#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

// A rich text cut after its first N visible characters (UTF-8 code points) with its markup kept
// balanced: tags are copied whole, tags closed later in the text get their closing tags appended,
// and tags after the last shown character wait for the next one. Markup is "<name...>" and
// "</name>" for the given tag names (any case); anything else, a closing tag with nothing open
// included, is visible text. With no tag names the text is plain.
class RichTextReveal {
public:
    explicit RichTextReveal(std::string_view text, const std::vector<std::string>& tagNames = {"b", "i", "color", "size"});

    int visibleCount() const { return visible_; }
    // 0 gives "", visibleCount() and above the whole text as it is.
    std::string Prefix(int visibleCharacters) const;
    const std::string& text() const { return text_; }

private:
    enum class Kind { Char, Open, Close, Lone };
    struct Token {
        Kind kind;
        size_t begin, length;
        int close = -1; // Open: index of its Close token
    };
    std::string text_;
    std::vector<Token> tokens_;
    int visible_ = 0;
};

} // namespace hideout
