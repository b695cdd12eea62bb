#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/RichTextReveal.h"

namespace hideout {
namespace {

struct RevealCase {
    const char* text;
    int shown;
    const char* expected;
};

TEST(RichTextReveal, KeepsMarkupWholeAndBalancedAtEveryStep) {
    const RevealCase cases[] = {
        {"<b>Hi</b> there", 0, ""},
        {"<b>Hi</b> there", 1, "<b>H</b>"},
        {"<b>Hi</b> there", 2, "<b>Hi</b>"},
        {"<b>Hi</b> there", 3, "<b>Hi</b> "},
        {"<b>Hi</b> there", 8, "<b>Hi</b> there"},
        {"<b>Hi</b> there", 99, "<b>Hi</b> there"},
        {"a<color=#FF0000>b<b>cd</b>e</color>f", 3, "a<color=#FF0000>b<b>c</b></color>"},
        {"a<color=#FF0000>b<b>cd</b>e</color>f", 4, "a<color=#FF0000>b<b>cd</b></color>"},
        {"a<color=#FF0000>b<b>cd</b>e</color>f", 5, "a<color=#FF0000>b<b>cd</b>e</color>"},
        {"Go<b>!</b>", 2, "Go"},                    // the tag waits for its first character
        {"<B>Up</b>", 1, "<B>U</b>"},               // names in any case
        {"x<b>open", 2, "x<b>o"},                   // never closed: no closer is invented
        {"1 < 2 > 0", 5, "1 < 2"},                  // not tags
        {"a</b>c", 2, "a<"},                        // a closer with nothing open is text
        {"<i>x</i><wave>y</wave>", 2, "<i>x</i><"}, // unknown tags are text
        {"\xC3\xA9t\xC3\xA9", 1, "\xC3\xA9"},       // code points, not bytes
        {"\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9t\xC3\xA9"},
    };
    for (const RevealCase& c : cases) EXPECT_EQ(RichTextReveal(c.text).Prefix(c.shown), c.expected) << c.text << " @" << c.shown;
}

TEST(RichTextReveal, CountsOnlyVisibleCharacters) {
    EXPECT_EQ(RichTextReveal("<b>Hi</b> <color=red>you</color>").visibleCount(), 6);
    EXPECT_EQ(RichTextReveal("<b>Hi</b>", {}).visibleCount(), 9); // plain text: tags are characters
    EXPECT_EQ(RichTextReveal("<b>Hi</b>", {}).Prefix(4), "<b>H");
}

} // namespace
} // namespace hideout
