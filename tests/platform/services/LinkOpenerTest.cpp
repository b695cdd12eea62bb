/*
 * These tests cover which links may leave the game and how query values are added to them.
 * LinkRefusal answers with a reason, or an empty string for an accepted link, and Open returns
 * false for a refused one. The headless test reads the result from the trace.
 */
#include <gtest/gtest.h>

#include "platform/net/UrlRules.h"
#include "platform/services/LinkOpener.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

// Headless (the default), an accepted link is only traced; a refused one leaves no trace.
TEST(LinkOpener, HeadlessLinksAreOnlyTraced) {
    test::TraceCapture trace;
    EXPECT_TRUE(LinkOpener::Open("https://store.hideout.invalid/store/apps/dev?id=1"));
    EXPECT_FALSE(LinkOpener::Open("file:///etc/passwd"));
    // The https scheme alone is not enough, since characters that do not belong in a link refuse
    // it too.
    EXPECT_FALSE(LinkOpener::Open("https://a.invalid/$(reboot) x"));
    ASSERT_EQ(trace.Count("link_opened"), 1);
    EXPECT_EQ(trace.Named("link_opened")[0]["url"], "https://store.hideout.invalid/store/apps/dev?id=1");
    EXPECT_EQ(LinkOpener::LastOpened(), "https://store.hideout.invalid/store/apps/dev?id=1");
}

TEST(LinkOpener, OnlyHttpsAndTheStoreSchemesAreOpened) {
    for (const char* ok : {"https://store.example/store/apps/details?id=com.a.b", "HTTPS://example.com",
                           "market://details?id=com.a.b", "amzn://apps/android?p=com.a.b", "https://example.com/a%20b"})
        EXPECT_EQ(UrlRules::LinkRefusal(ok), "") << ok;
    for (const char* bad : {"", "http://example.com/", "file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end",
                            "https:example.com", "https:///path", "https://user@example.com/", "https://example.com/a b",
                            "https://example.com/\n", "https://example.com/\"quoted\"", "market:", "market://", "amzn://",
                            "-https://example.com", "https://example.com/$(reboot)`x`", "//example.com"})
        EXPECT_NE(UrlRules::LinkRefusal(bad), "") << bad;
}

// An ampersand inside a value becomes %26, or it would start another parameter. The separator is
// "?" for the first parameter and "&" when the address already has a query.
TEST(LinkOpener, QueryValuesAreEncoded) {
    EXPECT_EQ(LinkOpener::WithQuery("https://s.example/store/apps/details", "id", "x&y"),
              "https://s.example/store/apps/details?id=x%26y");
    EXPECT_EQ(LinkOpener::WithQuery("https://s.example/p?hl=en", "id", "x"), "https://s.example/p?hl=en&id=x");
}

} // namespace
} // namespace hideout
