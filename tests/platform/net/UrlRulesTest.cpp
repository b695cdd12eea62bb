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

} // namespace
} // namespace hideout
