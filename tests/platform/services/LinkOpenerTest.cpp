#include <gtest/gtest.h>

#include "platform/services/LinkOpener.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

TEST(LinkOpener, OnlyHttpsAndTheStoreSchemesAreOpened) {
    for (const char* ok : {"https://store.example/store/apps/details?id=com.a.b", "HTTPS://example.com",
                           "market://details?id=com.a.b", "amzn://apps/android?p=com.a.b", "https://example.com/a%20b"})
        EXPECT_EQ(LinkOpener::Refusal(ok), "") << ok;
    for (const char* bad : {"", "http://example.com/", "file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end",
                            "https:example.com", "https:///path", "https://user@example.com/", "https://example.com/a b",
                            "https://example.com/\n", "https://example.com/\"quoted\"", "market:", "market://",
                            "-https://example.com", "https://example.com/$(reboot)`x`", "//example.com"})
        EXPECT_NE(LinkOpener::Refusal(bad), "") << bad;
}

TEST(LinkOpener, QueryValuesAreEncoded) {
    EXPECT_EQ(LinkOpener::EncodeQueryValue("com.a-b_c~d"), "com.a-b_c~d");
    EXPECT_EQ(LinkOpener::EncodeQueryValue("a b&c=d?e#f/\xc3\xa9"), "a%20b%26c%3Dd%3Fe%23f%2F%C3%A9");
    EXPECT_EQ(LinkOpener::WithQuery("https://s.example/store/apps/details", "id", "x&y"),
              "https://s.example/store/apps/details?id=x%26y");
    EXPECT_EQ(LinkOpener::WithQuery("https://s.example/p?hl=en", "id", "x"), "https://s.example/p?hl=en&id=x");
}

TEST(LinkOpener, WithoutTheDesktopALinkIsOnlyTraced) {
    ASSERT_FALSE(LinkOpener::desktopOpening());
    test::TraceCapture trace;
    EXPECT_TRUE(LinkOpener::Open("https://store.example/store/apps/details?id=com.a"));
    EXPECT_FALSE(LinkOpener::Open("file:///etc/passwd"));
    const auto opened = trace.Named("link_opened");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], "https://store.example/store/apps/details?id=com.a");
}

} // namespace
} // namespace hideout
