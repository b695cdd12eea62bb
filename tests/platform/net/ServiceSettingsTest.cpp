#include "platform/net/ServiceSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/net/ServiceIds.h"
#include "platform/net/UrlRules.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

std::filesystem::path Shipped() { return std::filesystem::path(HIDEOUT_SOURCE_ROOT) / "assets/config/services.json"; }

TEST(ServiceSettings, TheShippedFileIsCompleteAndStaysOffline) {
    const ServiceSettingsResult r = LoadServiceSettings(Shipped(), std::nullopt);
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const ServiceSettings& s = r.settings;
    EXPECT_TRUE(ServiceIds::IsAdmobAdUnitId(s.admob.banner2));
    EXPECT_TRUE(ServiceIds::IsAppLovinSdkKey(s.applovin.sdkKey));
    EXPECT_TRUE(ServiceIds::IsTenjinSdkKey(s.tenjin.sdkKey));
    // No connectivity address: a check against an address that never resolves would call every
    // player offline.
    EXPECT_EQ(s.connectivityUrl, "");
    for (const std::string* address : {&s.jsonLink, &s.crossPromoDescriptorUrl, &s.videoDescriptorUrl, &s.ipEchoUrl,
                                       &s.geolocationUrl, &s.storeWebUrl, &s.developerPageUrl, &s.privacyPolicyUrl}) {
        const auto url = UrlRules::Parse(*address);
        ASSERT_TRUE(url) << *address;
        EXPECT_TRUE(UrlRules::IsReservedInvalidHost(url->host)) << *address;
    }
}

TEST(ServiceSettings, AnOverrideReplacesOnlyTheMembersItGives) {
    ServiceSettings base = LoadServiceSettings(Shipped(), std::nullopt).settings;
    const ServiceSettingsResult r = ParseServiceSettings(
        R"({"jsonLink": "http://127.0.0.1:8080/c.json", "admob": {"banner": "ca-app-pub-1111111111111111/2222222222"},
            "crossPromoDescriptorUrl": {"Native": "https://promo.example.com/native.json"}, "bundle": 7})",
        base);
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.settings.jsonLink, "http://127.0.0.1:8080/c.json");
    EXPECT_EQ(r.settings.admob.banner, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(r.settings.admob.interstitial, base.admob.interstitial);
    EXPECT_EQ(r.settings.bundle, 7);
    EXPECT_EQ(r.settings.CrossPromoDescriptorFor("Native"), "https://promo.example.com/native.json");
    EXPECT_EQ(r.settings.CrossPromoDescriptorFor("TopBanner"), base.crossPromoDescriptorUrl);
    EXPECT_TRUE(ParseServiceSettings(R"({"privacyPolicyUrl": ""})").ok()) << "an empty address means none";
}

TEST(ServiceSettings, BadDocumentsNameTheMemberAndTheReasonButNeverTheValue) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"not json", "(document): not valid JSON"},
        {"[1]", "(document): must be a JSON object"},
        {R"({"jsonlink": "https://a.example/"})", "jsonlink: unknown member"},
        {R"({"admob": {"rewarded": "x"}})", "admob.rewarded: unknown member"},
        {R"({"admob": "ca-app-pub-1"})", "admob: must be an object"},
        {R"({"jsonLink": 5})", "jsonLink: must be a string"},
        {R"({"jsonLink": "http://config.example.com/a.json"})", "jsonLink: not an https address (or http to loopback), or empty"},
        {R"({"ipEchoUrl": "file:///etc/hosts"})", "ipEchoUrl: not an https address (or http to loopback), or empty"},
        {R"({"admob": {"banner": "ca-app-pub-123/456"}})",
         "admob.banner: not an AdMob ad-unit id (ca-app-pub-<16 digits>/<10 digits>)"},
        {R"({"applovin": {"sdkKey": "s3cr3t-key"}})",
         "applovin.sdkKey: not an AppLovin SDK key (86 letters, digits and underscores)"},
        {R"({"levelplay": {"appKey": "12345678g"}})", "levelplay.appKey: not a LevelPlay application key (9 hexadecimal digits)"},
        {R"({"developerId": "12a"})", "developerId: not a decimal developer number"},
        {R"({"applicationId": "hideout"})", "applicationId: not a reverse-domain application id"},
        {R"({"bundle": -1})", "bundle: must be a whole number from 0 to 2147483647"},
        {R"({"crossPromoDescriptorUrl": {"Sidebar": "https://a.example/"}})",
         "crossPromoDescriptorUrl.Sidebar: unknown slot kind"},
        {R"({"crossPromoDescriptorUrl": []})", "crossPromoDescriptorUrl: must be a string or an object of slot kind to address"},
    };
    for (const Case& c : cases) {
        const ServiceSettingsResult r = ParseServiceSettings(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.errors.front(), c.error) << c.text;
        EXPECT_EQ(r.errors.front().find("s3cr3t"), std::string::npos);
    }
}

TEST(ServiceSettings, ALoadedFileIsNamedInItsErrors) {
    test::TempDir dir;
    const auto file = dir / "override.json";
    std::ofstream(file) << R"({"tenjin": {"sdkKey": "lowercase"}})";
    const ServiceSettingsResult r = LoadServiceSettings(Shipped(), file);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errors.front(), file.string() + ": tenjin.sdkKey: not a Tenjin SDK key (32 upper-case letters and digits)");
    const ServiceSettingsResult missing = LoadServiceSettings(Shipped(), dir / "none.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.errors.front().rfind((dir / "none.json").string() + ": cannot be read", 0), 0u);
}

} // namespace
} // namespace hideout
