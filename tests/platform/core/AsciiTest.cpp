#include <gtest/gtest.h>

#include <string>

#include "platform/core/Ascii.h"

namespace hideout {
namespace {

TEST(Ascii, LowersOnlyTheAsciiCapitals) {
    const struct {
        std::string text;
        std::string lower;
    } cases[] = {
        {"", ""},
        {"AdMob", "admob"},
        {"SHOT.PNG", "shot.png"},
        {"@[`{", "@[`{"},             // the bytes on either side of the letters
        {"ÄÖ Ünicode", "ÄÖ Ünicode"}, // UTF-8 bytes stay as they are
        {std::string("A\0B", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(AsciiLower(c.text), c.lower) << c.text;
    static_assert(AsciiLower('Q') == 'q' && AsciiLower('q') == 'q' && AsciiLower('1') == '1');
}

TEST(Ascii, ComparesIgnoringTheCaseOfAsciiLettersOnly) {
    const struct {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"LeftShoulder", "leftshoulder", true},
        {"space", "SPACE", true},
        {"", "", true},
        {"Esc", "Escape", false},
        {"Ä", "ä", false},
        {"@", "`", false}, // differ only in the bit that folds letters
        {"[", "{", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsciiEqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(AsciiEqualsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

} // namespace
} // namespace hideout
