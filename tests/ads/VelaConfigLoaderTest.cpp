/*
 * Follows the remote advertising configuration from its download to the settings it changes. The
 * large table serves documents from a local server; for each case Run makes a new engine and
 * layer, waits for the loaded event and lets the network starts pass, after which trace, log and
 * settings are compared. The other tests work on the parser, the loaded flag, a missing address
 * and the identifier comparison without a server. Throughout, loaded means settled: a failed or
 * unusable download raises the event too, but keeps the built-in values and starts no network.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "AdsFixture.h"
#include "platform/net/WebRequests.h"
#include "support/LocalServer.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using Clock = std::chrono::steady_clock;
using Status = VelaAds::Status;
using Percentage = VelaAds::Percentage;
using Provider = VelaAds::Provider;
using Strings = std::vector<std::string>;

// In base order: the digits 1, 2 and 3 of "ad_provider" stand for these three.
const std::string A = "AdmobAdsManager", L = "LevelPlayAdsManager", M = "AppLovinAdsManager";

// Compares the configured period and cooldown, not the time still running down.
void ExpectTimer(float period, float coolDown) {
    const TimerAdManager* timer = TimerAdManager::Instance();
    // A failed assertion leaves only this helper, which is enough to keep the lines below from
    // using a null pointer; the calling test goes on.
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->TimeToEnd, period);
    EXPECT_FLOAT_EQ(timer->CoolDownTime, coolDown);
}

struct VelaConfigLoaderTest : test::AdsFixture {
    int loadedCount = 0;
    // Game time of the event, or -1 while it has not come; the network starts are read from this
    // moment on.
    double loadedAt = -1;

    // A fresh engine and advertising layer downloading `url`; runs until the configuration counts
    // as loaded and 1.5 s of game time more.
    void Run(const std::string& url, double totalTimeout) {
        // The old engine goes before the new one is made, so that its teardown cannot touch the
        // new one's state.
        t.reset();
        t = std::make_unique<test::TestEngine>();
        // An earlier case may have replaced identifiers, so the built-in ones are put back. The
        // address is one of them, which is why it is set after this call and not before.
        AdIds::LoadBuiltIn();
        AdIds::JsonLink = url;
        loadedCount = 0;
        loadedAt = -1;
        // Subscribed before the layer exists, because the event can come as early as the layer's
        // first frame.
        VelaConfigLoader::OnJsonLoaded.Subscribe(nullptr, this, [this] {
            ++loadedCount;
            loadedAt = Time::timeAsDouble();
        });
        BuildLayer(true, totalTimeout);
        WebRequests& web = t->engine().Service<WebRequests>();
        // Measured in real time, since the request runs on the real clock while game time moves
        // only with the frames. If the event never comes, the loop still ends and the count of 0
        // fails the test.
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (!VelaConfigLoader::IsJsonLoaded() && Clock::now() < until) {
            // Gives the request real time to make progress between frames, as frames alone pass
            // too quickly.
            web.WaitForActivity(2);
            t->Frames(1);
        }
        // The networks start one after another once an entry is applied, and this lets the last of
        // them show.
        t->Seconds(1.5);
    }
};

// Takes the text between the brackets, so a caller can pass one object or several separated by
// commas.
std::string Doc(const std::string& androidEntries) { return "{\"Android\": [" + androidEntries + "]}"; }

TEST_F(VelaConfigLoaderTest, DownloadOutcomesAgainstARealServer) {
    const std::string kBanner = "ca-app-pub-1111111111111111/1000000002";
    // The defaults describe a plain 200 answer with nothing applied, refused or started, so a row
    // names only what differs.
    struct Case {
        std::string name = {};
        int status = 200;
        std::string body = {};
        std::string redirectTo = {}; // the route redirects here instead
        bool hang = false;           // a server that takes the connection and never answers
        bool remote = false;
        // Compared in the order the loader reports, which is not the document's: "JSON numbers"
        // writes StoreID last, yet it is expected first.
        Strings applied = {};
        Strings refused = {};
        // Expected starting order; when empty, the case requires that no network starts at all.
        Strings started = {};
        bool warning = false; // "Ad config download failed"
        std::function<void()> check = [] {};
    };
    // The unknown member "Other" appears in neither the applied nor the refused list.
    const std::string valid = Doc(R"({"AdmobInterstitialId": "ca-app-pub-1111111111111111/1000000001",
        "AdmobBannerId": ")" + kBanner +
                                  R"(", "AppLovinBannerId": "0123456789abcdef",
        "IronSourceAppKey": "abcdef012", "TenjinSdkId": "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "StoreID": "1234567890",
        "ad_provider": "213", "ad_provider_Banner": "max", "ad_provider_Native": "applovin",
        "Disable_Inhouse_Ads": "yes", "Disable_Ads": "no", "Disable_IAP": "no", "Disable_Applovin": "no",
        "Ads_Percentage": "50", "TimeInSec": "30", "CoolDownTime": "10.5", "ad_miss_count": "2", "Other": "ignored"})");
    // Copied before the first case runs, since the "valid" case replaces the identifier; the
    // lambda below keeps its own copy.
    const std::string builtInBanner = AdIds::AdmobBannerId;
    auto builtInKept = [builtInBanner] {
        EXPECT_EQ(AdIds::AdmobBannerId, builtInBanner);
        EXPECT_EQ(VelaAds::AdsPercentage, Percentage::P100);
        // The period and cooldown that hold when no configuration sets them.
        ExpectTimer(70.0f, 1.0f);
    };
    // Two kinds of failure are kept apart. A failed request, broken JSON or a top level that is no
    // object logs the warning, and an error status does so even with a valid body. A sound object
    // without a filled "Android" array falls back to the built-in values silently. In "Disable_Ads
    // true" the member is applied but means No, because only the text yes counts.
    std::vector<Case> cases = {
        {.name = "valid",
         .body = valid,
         .remote = true,
         .applied = {"AdmobInterstitialId", "AdmobBannerId", "AppLovinBannerId", "IronSourceAppKey", "TenjinSdkId", "StoreID",
                     "ad_provider", "ad_provider_Banner", "ad_provider_Native", "Disable_Inhouse_Ads", "Disable_Ads",
                     "Disable_IAP", "Disable_Applovin", "Ads_Percentage", "TimeInSec", "CoolDownTime", "ad_miss_count"},
         .started = {L, A, M},
         .check =
             [&] {
                 EXPECT_EQ(AdIds::AdmobBannerId, kBanner);
                 EXPECT_EQ(AdIds::AdmobBanner2Id, ServiceSettings::Current().admob.banner2) << "absent: built-in kept";
                 EXPECT_EQ(AdIds::StoreID, "1234567890");
                 // "max" for banners and "applovin" for native advertisements both end as Max.
                 EXPECT_EQ(VelaAds::BannerAdProvider, Provider::Max);
                 EXPECT_EQ(VelaAds::NativeAdProvider, Provider::Max);
                 EXPECT_EQ(VelaAds::DisableInhouse, Status::Yes);
                 EXPECT_EQ(VelaAds::DisableIAP, Status::No);
                 EXPECT_EQ(VelaAds::AdsPercentage, Percentage::P50);
                 ExpectTimer(30.0f, 10.5f);
                 EXPECT_EQ(VelaAds::AdsMissCount, 2);
                 EXPECT_EQ(ads->adsPercentage, Percentage::P50) << "mirrors updated";
             }},
        {.name = "404", .status = 404, .body = valid, .warning = true, .check = builtInKept},
        {.name = "500", .status = 500, .body = valid, .warning = true, .check = builtInKept},
        {.name = "malformed JSON", .body = "{\"Android\": [{\"ad_provider\": \"1\"", .warning = true, .check = builtInKept},
        {.name = "top-level array", .body = "[" + valid + "]", .warning = true, .check = builtInKept},
        {.name = "only iOS", .body = R"({"iOS": [{"ad_provider": "1", "Ads_Percentage": "50"}]})", .check = builtInKept},
        {.name = "Android not an array", .body = R"({"Android": {"ad_provider": "1"}})", .check = builtInKept},
        {.name = "Android empty", .body = R"({"Android": []})", .check = builtInKept},
        {.name = "two objects",
         .body = Doc(
             R"({"ad_provider": "3", "Ads_Percentage": "50"}, {"ad_provider": "2", "Ads_Percentage": "55", "Disable_Ads": "yes"})"),
         .remote = true,
         .applied = {"ad_provider", "Ads_Percentage"},
         .started = {M, A, L},
         .check =
             [] {
                 // Only the first object of the array is used: its 50 stands against the second
                 // one's 55, and the second one's "Disable_Ads" has no effect.
                 EXPECT_EQ(VelaAds::AdsPercentage, Percentage::P50);
                 EXPECT_EQ(VelaAds::DisableAds, Status::No);
             }},
        {.name = "Disable_Ads Yes",
         .body = Doc(R"({"Disable_Ads": "Yes"})"),
         .remote = true,
         .applied = {"Disable_Ads"},
         .started = {A, L, M},
         .check = [] { EXPECT_EQ(VelaAds::DisableAds, Status::Yes); }},
        {.name = "Disable_Ads true",
         .body = Doc(R"({"Disable_Ads": true})"),
         .remote = true,
         .applied = {"Disable_Ads"},
         .started = {A, L, M},
         .check = [] { EXPECT_EQ(VelaAds::DisableAds, Status::No); }},
        {.name = "TimeInSec without CoolDownTime",
         .body = Doc(R"({"TimeInSec": "30", "ad_provider": "1"})"),
         .remote = true,
         .applied = {"ad_provider"},
         .refused = {"TimeInSec"},
         .started = {A, L, M},
         .check = [] { ExpectTimer(70.0f, 1.0f); }},
        {.name = "JSON numbers",
         .body = Doc(R"({"ad_provider": 312, "Ads_Percentage": 55, "TimeInSec": 30.5, "CoolDownTime": 12,
                         "ad_miss_count": 3, "StoreID": 987654321})"),
         .remote = true,
         .applied = {"StoreID", "ad_provider", "Ads_Percentage", "TimeInSec", "CoolDownTime", "ad_miss_count"},
         .started = {M, A, L},
         .check =
             [] {
                 // Bare numbers work like their texts: 312 orders M, A, L, and 55 gives P55.
                 EXPECT_EQ(VelaAds::AdsPercentage, Percentage::P55);
                 // The period is taken only together with a cooldown; the case above that sends
                 // "TimeInSec" alone has it refused and stays at 70 and 1.
                 ExpectTimer(30.5f, 12.0f);
                 EXPECT_EQ(VelaAds::AdsMissCount, 3);
                 EXPECT_EQ(AdIds::StoreID, "987654321");
             }},
        {.name = "never answers", .hang = true, .warning = true, .check = builtInKept},
        {.name = "over the cap",
         .body = Doc("{\"ad_provider\": \"1\", \"pad\": \"" + std::string(WebRequestOptions::kJsonMaxBytes, 'x') + "\"}"),
         .warning = true,
         .check = builtInKept},
        {.name = "redirect to file", .redirectTo = "file:///etc/passwd", .warning = true, .check = builtInKept},
        {.name = "invalid values",
         .body = Doc(R"({"AdmobBannerId": "ca-app-pub-123", "AppLovinBannerId": "XYZ", "IronSourceAppKey": "zzzzzzzzz",
             "TenjinSdkId": "abc", "StoreID": "12ab", "AdmobNativeBannerId": {"id": "x"}, "ad_provider": "3",
             "ad_provider_Banner": "levelplay", "Ads_Percentage": "75", "TimeInSec": "-5", "CoolDownTime": "nan",
             "ad_miss_count": "-1"})"),
         .remote = true,
         .applied = {"ad_provider"},
         .refused = {"AdmobNativeBannerId", "AdmobBannerId", "AppLovinBannerId", "IronSourceAppKey", "TenjinSdkId", "StoreID",
                     "ad_provider_Banner", "Ads_Percentage", "TimeInSec", "CoolDownTime", "ad_miss_count"},
         .started = {M, A, L},
         .check =
             [builtInKept] {
                 // Refusal works member by member: the good "ad_provider" beside the bad values is
                 // still applied and starts the networks, while the refused members leave the
                 // built-in values standing.
                 builtInKept();
                 EXPECT_EQ(AdIds::AppLovinBannerId, ServiceSettings::Current().applovin.banner);
                 EXPECT_EQ(AdIds::TenjinSdkId, ServiceSettings::Current().tenjin.sdkKey);
                 // "levelplay" names a network but no banner provider, so the default stays.
                 EXPECT_EQ(VelaAds::BannerAdProvider, Provider::Admob);
                 EXPECT_EQ(VelaAds::AdsMissCount, 0);
             }},
    };

    test::LocalServer server;
    // Routes are numbered by the case's index, and the loop below builds the same path to reach
    // its own case.
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = "/config/" + std::to_string(i) + ".json";
        if (!cases[i].redirectTo.empty())
            server.Redirect(path, cases[i].redirectTo);
        else
            server.Answer(path, cases[i].status, cases[i].body);
    }
    server.Start();
    // Accepts the connection and stays quiet, which leaves the request's own time limit as the
    // only way out.
    test::SilentListener silent;

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Trace and log are opened anew for each case and before Run, so they hold all of that
        // case's records and none of the previous one's.
        test::TraceCapture trace;
        Log::Capture log;
        const auto began = Clock::now();
        // The silent case gets 0.4 s in total to keep the test short; the others get 5 s, which a
        // local answer should not need.
        Run(c.hang ? silent.Url("/config.json") : server.Url("/config/" + std::to_string(i) + ".json"), c.hang ? 0.4 : 5.0);
        const double waited = std::chrono::duration<double>(Clock::now() - began).count();

        EXPECT_EQ(loadedCount, 1) << "OnJsonLoaded fires once";
        EXPECT_TRUE(VelaConfigLoader::IsJsonLoaded());
        EXPECT_EQ(log.Contains("Ad config download failed"), c.warning);
        const auto configs = trace.Named("ads_config");
        // Stops the test here if the record is missing, because the lines below index into the
        // list.
        ASSERT_EQ(configs.size(), 1u);
        EXPECT_EQ(configs[0]["source"], c.remote ? "remote" : "built-in");
        EXPECT_EQ(configs[0]["applied"].get<Strings>(), c.applied);
        Strings refused;
        for (const auto& r : configs[0]["refused"]) {
            refused.push_back(r["member"]);
            EXPECT_FALSE(r["why"].get<std::string>().empty());
        }
        // The order of refusals is left open, so both sides are sorted; the applied list above is
        // compared as it stands.
        std::sort(refused.begin(), refused.end());
        Strings expectedRefused = c.refused;
        std::sort(expectedRefused.begin(), expectedRefused.end());
        EXPECT_EQ(refused, expectedRefused);
        // One request even for the failing cases, so a failed download is not tried again during
        // the run.
        EXPECT_EQ(trace.Named("web_request").size(), 1u);

        const auto starts = Starts(loadedAt);
        if (c.started.empty()) {
            EXPECT_TRUE(starts.empty()) << "no network starts without an applied configuration";
        } else {
            test::ExpectStarted(starts, c.started, c.name);
        }
        // Well above the 0.4 s limit to allow for slow machines, yet below the 5 s at which Run
        // gives up, so it is the request that ended the wait.
        if (c.hang) { EXPECT_LT(waited, 2.0) << "bounded by the request's time limit"; }
        c.check();
    }
}

TEST_F(VelaConfigLoaderTest, ValueFormsTable) {
    struct Case {
        const char* member;
        const char* value; // as JSON
        bool accepted;
    };
    // Times are plain decimals from 0 up: no sign, space, exponent or decimal comma, and no value
    // beyond what a float can hold. The miss count must be a whole number that fits an int, so
    // even 3.0 is refused. Percentages are matched as text, which rules out "055". An AdMob unit
    // has a slash between its parts, not a tilde, and an AppLovin one has 16 hexadecimal digits in
    // either case.
    const Case cases[] = {
        {"TimeInSec", "\"30\"", true},
        {"TimeInSec", "\"0\"", true},
        {"TimeInSec", "\"30.25\"", true},
        {"TimeInSec", "\"-5\"", false},
        {"TimeInSec", "\"nan\"", false},
        {"TimeInSec", "\"inf\"", false},
        {"TimeInSec", "\"30,5\"", false},
        {"TimeInSec", "\" 30\"", false},
        {"TimeInSec", "\"+30\"", false},
        {"TimeInSec", "\"1e3\"", false},
        {"TimeInSec", "\"1000000000000000000000000000000000000000000\"", false},
        {"TimeInSec", "-0.5", false},
        {"ad_miss_count", "\"3\"", true},
        {"ad_miss_count", "0", true},
        {"ad_miss_count", "\"-1\"", false},
        {"ad_miss_count", "3.0", false},
        {"ad_miss_count", "99999999999", false},
        {"StoreID", "\"8765\"", true},
        {"StoreID", "\"87 65\"", false},
        {"StoreID", "\"\"", false},
        {"ad_provider", "\"2,1\"", true},
        {"ad_provider", "\"\"", false},
        {"ad_provider", "\"abc\"", false},
        {"ad_provider", "\"14\"", false},
        {"Ads_Percentage", "\"55\"", true},
        {"Ads_Percentage", "\"055\"", false},
        {"Disable_IAP", "null", true},
        {"Disable_IAP", "[\"yes\"]", false},
        {"AdmobBannerId", "\"ca-app-pub-1234567890123456/1234567890\"", true},
        {"AdmobBannerId", "\"ca-app-pub-1234567890123456~1234567890\"", false},
        {"AppLovinInterstitialId", "\"0123456789ABCDEF\"", true},
        {"AppLovinInterstitialId", "\"0123456789abcdeg\"", false},
    };
    for (const Case& c : cases) {
        // TimeInSec goes with a valid CoolDownTime so that only its own form decides.
        const std::string partner = std::string(c.member) == "TimeInSec" ? R"(, "CoolDownTime": "1")" : "";
        const auto parsed =
            VelaConfigLoader::ParseDocument(Doc("{\"" + std::string(c.member) + "\": " + c.value + partner + "}"));
        // A refused member does not spoil the document: the outcome is still an entry, with the
        // refusal listed beside it.
        ASSERT_EQ(parsed.outcome, VelaConfigLoader::ParsedConfig::Outcome::Entry) << c.member << " " << c.value;
        bool refused = false;
        // Looks for this member by name, so a refusal of the added partner would not be counted
        // against it.
        for (const auto& r : parsed.refused) refused = refused || r.member == c.member;
        EXPECT_EQ(!refused, c.accepted) << c.member << " " << c.value;
    }
}

TEST_F(VelaConfigLoaderTest, LoadedIsAOneWayLatch) {
    int raised = 0;
    VelaConfigLoader::OnJsonLoaded.Subscribe(nullptr, this, [&] { ++raised; });
    // Passing false before the flag is set raises nothing, and neither does the repeated true
    // below.
    VelaConfigLoader::SetIsJsonLoaded(false);
    EXPECT_EQ(raised, 0);
    VelaConfigLoader::SetIsJsonLoaded(true);
    VelaConfigLoader::SetIsJsonLoaded(true);
    // Cannot take the flag back, so code that has seen the configuration as loaded can rely on it
    // for the rest of the run.
    VelaConfigLoader::SetIsJsonLoaded(false);
    EXPECT_TRUE(VelaConfigLoader::IsJsonLoaded());
    EXPECT_EQ(raised, 1);
}

TEST_F(VelaConfigLoaderTest, WithoutAnAddressTheConfigurationCountsAsLoadedInTheFirstFrame) {
    AdIds::JsonLink.clear();
    // Stays at -1 if the event never comes, which no frame number can match.
    int raisedInFrame = -1;
    VelaConfigLoader::OnJsonLoaded.Subscribe(nullptr, this, [&] { raisedInFrame = static_cast<int>(Time::frameCount()); });
    test::TraceCapture trace;
    BuildLayer(true);
    t->Frames(1);
    EXPECT_EQ(raisedInFrame, 1);
    ASSERT_EQ(trace.Count("ads_config", "source", "built-in"), 1);
    EXPECT_EQ(trace.Count("web_request"), 0);
    // Longer than the staggered starts take; loaded alone starts no network, it needs an applied
    // entry.
    t->Seconds(2);
    EXPECT_TRUE(Starts(0).empty());
}

TEST_F(VelaConfigLoaderTest, TheComparerChecksTheNineIdentifiers) {
    BuildLayer(true);
    AdIds::JsonLink.clear();
    t->Frames(1);
    EXPECT_EQ(VelaConfigLoader::AdIdsComparer::localIds.size(), 9u);
    VelaConfigLoader::AdIdsData data;
    data.AdmobBannerId = AdIds::AdmobBannerId;
    // Members that are empty or left unset do not make the comparison fail.
    data.LevelPlayAppkey = "";
    EXPECT_TRUE(VelaConfigLoader::AdIdsComparer::Compare(data));
    // A single identifier that differs from the local one is enough to fail the whole comparison,
    // even though the banner above still matches.
    data.AppLovinBannerId = "0000000000000000";
    EXPECT_FALSE(VelaConfigLoader::AdIdsComparer::Compare(data));
}

} // namespace
} // namespace hideout
