/*
 * Runs the two analytics components inside a simulated engine and judges them mostly by the JSON
 * lines their packages write to disk. The Firebase tests build the component, step frames until
 * the dependency check has ended on its own thread, then send screen names through AdsManager or
 * revenue straight to the component. The Tenjin tests serve a configuration from a local server
 * first, because the component connects only once that download has ended. Check length and forced
 * result are static, so they are set before the component is built and put back by the fixture's
 * TearDown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "AnalyticsFixture.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseAnalytic.h"
#include "analytics/TenjinAnalytics.h"
#include "support/LocalServer.h"

namespace hideout {
namespace {

using Status = FirebasePackage::DependencyStatus;

TEST(FirebaseAnalyticFilter, ScreenTextsBecomeEventNames) {
    // The expected names fix the order of the steps: leading digits, stops and spaces are cut,
    // each remaining space becomes an underscore, then each run of other characters becomes one
    // more. "12 Levels. Done!" is cut to "Levels. Done!", turns into "Levels._Done!" and ends as
    // "Levels__Done_".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12 Levels. Done!", "Levels__Done_"},
        {"Ad Skipped Due To Timer Ad", "Ad_Skipped_Due_To_Timer_Ad"},
        {"MainMenu_PlayBtn", "MainMenu_PlayBtn"},
        {"Image TopBanner Inhouse Clicked", "Image_TopBanner_Inhouse_Clicked"},
        {". 3.3 Start", "Start"},          // full stops, digits and spaces in any order at the start
        {"Level 12", "Level_12"},          // digits elsewhere stay
        {"a--b!!c", "a_b_c"},              // a run of others is one underscore
        {"a - b", "a___b"},                // spaces first, then the run between them
        {"Caf\xc3\xa9 Menu", "Caf__Menu"}, // a non-ASCII letter is two bytes of one run
        {"123. ", ""},
        {"", ""},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(FirebaseAnalytic::Filter(text), name) << text;
}

struct FirebaseAnalyticTest : test::AnalyticsFixture {
    FirebaseAnalytic* analytics = nullptr;
    // Called by the tests themselves rather than in a set-up step, so that a test can choose the
    // check's length or result before the component exists.
    void Build() { analytics = GameObject::Create("FirebaseAnalytic")->AddComponent<FirebaseAnalytic>(); }
};

TEST_F(FirebaseAnalyticTest, ScreensReportedBeforeTheCheckHasPassedAreDropped) {
    Build();
    t->Frames(1);
    AdsManager::Analytics("Gameplay"); // the level start in the first frame
    // The check takes half a second of run time on a thread of its own.
    t->Seconds(0.4);
    // One frame and 0.4 s are still short of the half second, so the report on the next line comes
    // too early as well.
    EXPECT_FALSE(analytics->isInitialzed());
    AdsManager::Analytics("Gameplay_PauseBtn");
    FramesUntil([&] { return analytics->isInitialzed(); });
    ASSERT_TRUE(analytics->isInitialzed());
    // The small allowance covers rounding in a time summed from frame steps.
    EXPECT_GE(Time::unscaledTimeAsDouble(), 0.5 - 1e-9);
    AdsManager::Analytics("12 Levels. Done!");
    AdsManager::Analytics("MainMenu");
    // Neither Gameplay nor Gameplay_PauseBtn is listed: early reports are dropped, not queued
    // until the check passes.
    const std::vector<std::string> expected = {"set_log_level", "app_started", "Levels__Done_", "MainMenu"};
    EXPECT_EQ(Events(FirebasePackage::kPackage), expected);
    for (const auto& line : Lines(FirebasePackage::kPackage)) EXPECT_TRUE(line.contains("t")) << line.dump();
}

TEST_F(FirebaseAnalyticTest, TheAppAndItsCrashReportingStartWhenTheCheckPassesWithoutAnyEvent) {
    Build();
    FramesUntil([&] { return analytics->isInitialzed(); });
    ASSERT_TRUE(analytics->isInitialzed());
    // Read before the extra frame, so the start of the app may be stamped at most one frame later
    // than this, plus a millisecond of tolerance.
    const double passedBy = Time::unscaledTimeAsDouble();
    t->Frames(1);
    const auto lines = Lines(FirebasePackage::kPackage);
    // Has to stop the test on a mismatch, since lines[1] is indexed below.
    ASSERT_EQ(Events(FirebasePackage::kPackage), (std::vector<std::string>{"set_log_level", "app_started"}));
    EXPECT_EQ(lines[1]["params"]["crash_reporting"], true);
    EXPECT_LE(lines[1]["t"].get<double>(), passedBy + t->dt() + 1e-3) << "on the frame after the check passed";
}

TEST_F(FirebaseAnalyticTest, AFailedCheckIsLoggedOnceAndNothingIsEverSent) {
    FirebasePackage::ForceResult(Status::UnavailableMissing);
    FirebasePackage::SetCheckSeconds(0.05);
    Log::Capture log;
    Build();
    const std::string line = "Could not resolve all Firebase dependencies: UnavailableMissing";
    // Waits for the log line because isInitialzed stays false after a failed check and would only
    // run into the time limit.
    FramesUntil([&] { return log.Contains(line); });
    // Another second of frames gives a repeated message the chance to show up in the count.
    t->Seconds(1.0);
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_FALSE(analytics->isInitialzed());
    AdsManager::Analytics("MainMenu");
    analytics->LogRevenue({{"value", 0.5}});
    // The log level is written even when the check fails; app_started and both reports are
    // missing.
    EXPECT_EQ(Events(FirebasePackage::kPackage), std::vector<std::string>{"set_log_level"});
}

TEST_F(FirebaseAnalyticTest, AnUnwritableDataFolderFailsTheCheck) {
    // The package's file cannot be made where a plain file stands in for its folder.
    std::ofstream(dir / "analytics") << "not a folder";
    FirebasePackage::SetCheckSeconds(0.05);
    Log::Capture log;
    Build();
    const std::string line = "Could not resolve all Firebase dependencies: UnavailablePermission";
    FramesUntil([&] { return log.Contains(line); });
    // The wait also returns after five seconds without the line, so its presence is checked again.
    // No result is forced here: the status has to come from the blocked folder.
    EXPECT_TRUE(log.Contains(line));
    EXPECT_FALSE(analytics->isInitialzed());
}

TEST_F(FirebaseAnalyticTest, RevenueKeepsItsSixParametersInTheAdaptersOrder) {
    FirebasePackage::SetCheckSeconds(0.0);
    Build();
    // Even with a check of zero length the component is not ready when Build returns; the result
    // is taken up in a later frame. The count of four lines below proves that this 1.0 was
    // dropped.
    analytics->LogRevenue({{"value", 1.0}}); // before the check: dropped
    FramesUntil([&] { return analytics->isInitialzed(); });
    ASSERT_TRUE(analytics->isInitialzed());
    // AppLovin MAX lists the value before the currency, LevelPlay after it.
    analytics->LogRevenue({{"ad_platform", std::string("AppLovin")},
                           {"ad_source", std::string("AdMob")},
                           {"ad_unit_name", std::string("9f12b5468257493b")},
                           {"ad_format", std::string("INTER")},
                           {"value", 0.0025},
                           {"currency", std::string("USD")}});
    analytics->LogRevenue({{"ad_platform", std::string("ironSource")},
                           {"ad_source", std::string("ironSource")},
                           {"ad_unit_name", std::string("Default")},
                           {"ad_format", std::string("rewarded_video")},
                           {"currency", std::string("USD")},
                           {"value", 0.01}});
    const auto lines = Lines(FirebasePackage::kPackage);
    ASSERT_EQ(lines.size(), 4u); // set_log_level, app_started, two impressions
    // Works because ordered_json keeps the order in which keys were written; the plain json type
    // sorts them and would hide a swap of value and currency.
    auto keys = [](const nlohmann::ordered_json& params) {
        std::vector<std::string> out;
        for (auto& [k, v] : params.items()) out.push_back(k);
        return out;
    };
    EXPECT_EQ(lines[2]["event"], "ad_impression");
    EXPECT_EQ(keys(lines[2]["params"]),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_TRUE(lines[2]["params"]["value"].is_number_float());
    EXPECT_DOUBLE_EQ(lines[2]["params"]["value"].get<double>(), 0.0025);
    EXPECT_EQ(keys(lines[3]["params"]),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
    EXPECT_EQ(lines[3]["params"]["ad_platform"], "ironSource");
}

TEST_F(FirebaseAnalyticTest, WithoutTheComponentAScreenReportIsOnlyTraced) {
    AdsManager::Analytics("MainMenu");
    t->Frames(2);
    EXPECT_FALSE(std::filesystem::exists(AnalyticsLog::FileFor(FirebasePackage::kPackage)));
}

struct TenjinAnalyticsTest : test::AnalyticsFixture {
    TenjinAnalytics* tenjin = nullptr;
    // The advertising layer downloading `url`, with the attribution component beside it.
    void Start(const std::string& url) {
        // Set before the layer is built, so that its download goes to the test's own server.
        AdIds::JsonLink = url;
        BuildLayer(true, 5.0);
        tenjin = GameObject::Create("TenjinAnalytics")->AddComponent<TenjinAnalytics>();
        t->Frames(1);
        EXPECT_FALSE(tenjin->isInitialized) << "not before the configuration's download has ended";
        FramesUntil([] { return VelaConfigLoader::IsJsonLoaded(); });
        // Loaded means the download has ended, not that it succeeded: the test with a 500 answer
        // passes here too. A failure here leaves only this helper, so the tests check the
        // connection again themselves.
        ASSERT_TRUE(VelaConfigLoader::IsJsonLoaded());
    }
};

TEST_F(TenjinAnalyticsTest, AFailedConfigurationConnectsWithTheBuiltInKey) {
    test::LocalServer server;
    server.Answer("/config.json", 500, "{}");
    server.Start();
    const std::string builtIn = ServiceSettings::Current().tenjin.sdkKey;
    // An empty key would be found at the start of any text, and the last check would then fail for
    // the wrong reason.
    ASSERT_FALSE(builtIn.empty());
    Start(server.Url("/config.json"));
    ASSERT_TRUE(tenjin->isInitialized);
    ASSERT_TRUE(tenjin->tenjin);
    EXPECT_TRUE(tenjin->tenjin->connected());
    EXPECT_EQ(tenjin->tenjin->sdkKey(), builtIn);
    EXPECT_EQ(tenjin->tenjin->appStoreType(), TenjinPackage::AppStoreType::googleplay);
    const auto lines = Lines(TenjinPackage::kPackage);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "connect");
    EXPECT_EQ(lines[0]["params"]["app_store"], "googleplay");
    // Read as raw text rather than parsed, so the key would be noticed in any field.
    std::ifstream in(AnalyticsLog::FileFor(TenjinPackage::kPackage));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find(builtIn), std::string::npos) << "the key is never written";
}

TEST_F(TenjinAnalyticsTest, ADownloadedKeyIsTheOneConnectedAndTheAdaptersReachThePackage) {
    const std::string remote = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    test::LocalServer server;
    server.Answer("/config.json", 200, R"({"Android": [{"TenjinSdkId": ")" + remote + R"(", "ad_provider": "1"}]})");
    server.Start();
    Start(server.Url("/config.json"));
    ASSERT_TRUE(tenjin->tenjin);
    EXPECT_EQ(tenjin->tenjin->sdkKey(), remote);
    tenjin->SubscribeAppLovinImpressions();
    tenjin->SubscribeLevelPlayImpressions();
    tenjin->AdMobImpression(R"({"currency_code":"USD","ad_unit_id":"ca-app-pub-1/2","response_id":"r1",)"
                            R"("precision_type":"Precise","mediation_adapter_class_name":"AdMobAdapter","value_micros":2500})");
    // Text that cannot be parsed still leaves a line of its own, admob_impression_refused, instead
    // of throwing or vanishing.
    tenjin->AdMobImpression("not json");
    const auto lines = Lines(TenjinPackage::kPackage);
    // One connect, two subscriptions, one impression and one refusal.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1]["event"], "subscribe_applovin_impressions");
    EXPECT_EQ(lines[2]["event"], "subscribe_ironsource_impressions");
    EXPECT_EQ(lines[3]["event"], "admob_impression");
    EXPECT_EQ(lines[3]["params"].begin().key(), "currency_code");
    EXPECT_EQ(lines[3]["params"]["value_micros"], 2500);
    EXPECT_EQ(lines[4]["event"], "admob_impression_refused");
}

TEST_F(TenjinAnalyticsTest, BeforeTheConnectionTheAdaptersCallsDoNothing) {
    tenjin = GameObject::Create("TenjinAnalytics")->AddComponent<TenjinAnalytics>();
    t->Frames(1);
    tenjin->SubscribeAppLovinImpressions();
    // Valid JSON, so only the missing connection can keep it out of the file.
    tenjin->AdMobImpression("{}");
    EXPECT_FALSE(tenjin->tenjin);
    EXPECT_FALSE(std::filesystem::exists(AnalyticsLog::FileFor(TenjinPackage::kPackage)));
}

} // namespace
} // namespace hideout
