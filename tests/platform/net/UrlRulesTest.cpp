#include "platform/net/UrlRules.h"

#include <gtest/gtest.h>

namespace hideout {
namespace {

TEST(UrlRules, HttpsAnywhereHttpOnlyToLoopbackNothingElse) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/a.json", true},
        {"HTTPS://Example.COM:8443/a?x=1", true},
        {"http://127.0.0.1:8080/config.json", true},
        {"http://localhost/x", true},
        {"http://[::1]:9000/x", true},
        {"http://example.com/a.json", false},
        {"http://127.0.0.2/x", false},
        {"http://localhost.example.com/x", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/a", false},
        {"data:text/plain,hello", false},
        {"gopher://example.com/", false},
        {"https://user:secret@example.com/", false},
        {"https://exa mple.com/", false},
        {"https://example.com/\n", false},
        {"//example.com/a", false},
        {"example.com/a", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlRules::Refusal(c.url).empty(), c.allowed) << c.url << ": " << UrlRules::Refusal(c.url);
}

TEST(UrlRules, PartsOfAnAddress) {
    const auto url = UrlRules::Parse("https://CDN.Example.com:8443/ads/config.json?id=ca-app-pub-1#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "cdn.example.com");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path, "/ads/config.json");
    EXPECT_EQ(url->query, "id=ca-app-pub-1");
    EXPECT_EQ(UrlRules::Parse("https://example.com")->path, "/");
}

TEST(UrlRules, ReservedInvalidDomain) {
    EXPECT_TRUE(UrlRules::IsReservedInvalidHost("config.hideout.invalid"));
    EXPECT_TRUE(UrlRules::IsReservedInvalidHost("INVALID."));
    EXPECT_FALSE(UrlRules::IsReservedInvalidHost("notinvalid"));
    EXPECT_FALSE(UrlRules::IsReservedInvalidHost("invalid.example.com"));
}

TEST(UrlRules, LinksOnlyHttpsAndTheStore) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://store.hideout.invalid/store/apps/details?id=com.a", true},
        {"market://details?id=com.hideoutgames.hideout", true},
        {"MARKET://dev?id=5823", true},
        {"http://store.hideout.invalid/", false}, // plain http is never opened, not even to loopback
        {"http://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"https://user:pw@store.hideout.invalid/", false},
        {"https://store.hideout.invalid/a b", false},
        {"https://store.hideout.invalid/\n--help", false},
        {"market://", false},
        {"market:details", false},
        {"market://details?id=x@y", false},
        {"-https://x.invalid/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlRules::LinkRefusal(c.url).empty(), c.opens) << c.url;
}

TEST(UrlRules, QueryValuesArePercentEncoded) {
    EXPECT_EQ(UrlRules::EncodeQueryValue("com.hideout_games-1~"), "com.hideout_games-1~");
    EXPECT_EQ(UrlRules::EncodeQueryValue("a b&c=d/é#"), "a%20b%26c%3Dd%2F%C3%A9%23");
    EXPECT_EQ(UrlRules::EncodeQueryValue(""), "");
}

} // namespace
} // namespace hideout
