/*
 * Runs the AdMob, AppLovin MAX and LevelPlay adapters against simulated SDKs and checks what they
 * do when things go wrong or come late. Two settings steer much of it: the layout and the
 * configured network in `VelaAds` decide whether a failed banner goes to the other network or to
 * the in-house promotion. Tables walk these combinations on one engine, so each row has to clear
 * the recorder and destroy its views before the next. Later tests cover natives, reloads, revenue,
 * rewards, start failures and pausing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdaptersFixture.h"
#include "platform/core/StaticReset.h"

namespace hideout::test {
namespace {

using namespace GoogleMobileAds;
using BannerType = Vela::Core::BannerType;
using Provider = Vela::Core::AdProvider;
using Status = Vela::Core::Status;

// ----- AdMob consent and SDK start -----

struct ConsentRow {
    const char* name;
    // Empty means that no earlier run left an answer.
    std::optional<ConsentStatus> stored; // from an earlier run
    ConsentAnswer answer;
    bool startsAtOnce; // before the consent update has answered
    bool starts;       // in the end
    int forms;
};

// Consent left by an earlier run starts the SDK at once, even if the update then fails. Without it
// the start waits for the answer, and an error or a refusal means no start at all.
TEST_F(AdaptersFixture, ConsentDecidesWhetherAndWhenTheSdkStartsOnceAndTheFirstLoadFollows) {
    const ConsentRow rows[] = {
        {"already allowed", ConsentStatus::Obtained, ConsentAnswer::Obtained, true, true, 0},
        {"update error, stored consent", ConsentStatus::Obtained, ConsentAnswer::Error, true, true, 0},
        {"update error, nothing stored", std::nullopt, ConsentAnswer::Error, false, false, 0},
        {"form, then allowed", std::nullopt, ConsentAnswer::RequiredForm, false, true, 1},
        {"denied", std::nullopt, ConsentAnswer::Denied, false, false, 1},
    };
    for (const ConsentRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row meets the packages as a new run would, on the same engine and adapters.
        StaticReset::RunAll();
        // The adapters outlive the reset, so an interstitial loaded for the previous row must go
        // by hand, or `IsInterstitialLoaded` would be true too early.
        admob->interstitial.reset();
        trace->events.clear();
        facade->calls.clear();
        if (row.stored) ConsentInformation::SetStoredForTests(*row.stored);
        // Settings stay as the previous row left them, so each row writes its own answer.
        Knobs([&](AdSimSettings& s) { s.Of(AdNetwork::Admob).consent = row.answer; });
        VelaAds::Banner = BannerType::SingleBanner;
        VelaAds::BannerAdProvider = Provider::Admob;

        admob->Initialize();
        // Read before any time has passed: a request seen here cannot have waited for the update's
        // answer.
        EXPECT_EQ(MobileAds::startRequests(), row.startsAtOnce ? 1 : 0);
        // A banner asked for before the start counts as failed, so its fail-over applies.
        if (!row.startsAtOnce) {
            // AdMob is the configured network, so the failure would go to MAX; as MAX has not been
            // started in this test, it passes on to the in-house banner.
            admob->CreateBannerOne();
            t->Frames(2);
            EXPECT_FALSE(admob->FirstBannerLoaded());
            EXPECT_EQ(facade->InHouse(), std::vector<std::string>{"ShowInHouseBanner"}) << "MAX not started: in-house";
        }
        // Long enough for the answer, for a form where one is needed, and for the first load after
        // a late start.
        t->Seconds(2.0);
        EXPECT_EQ(MobileAds::startRequests(), row.starts ? 1 : 0) << "the SDK starts at most once";
        EXPECT_EQ(MobileAds::initialized(), row.starts);
        EXPECT_EQ(ConsentForm::formsShown(), row.forms);
        auto loads = trace->Named("ad_load");
        // The refused banner left the first line in the trace. It is checked and removed, so that
        // `front()` below is the first load made after the start.
        if (!row.startsAtOnce) {
            ASSERT_FALSE(loads.empty());
            EXPECT_EQ(loads.front().dump(), R"({"network":"admob","kind":"banner","ok":false,"code":0})")
                << "the banner asked before the start is refused";
            loads.erase(loads.begin());
        }
        if (row.starts) {
            ASSERT_FALSE(loads.empty());
            EXPECT_EQ(loads.front().dump(), R"({"network":"admob","kind":"interstitial","ok":true})") << "the first load";
            EXPECT_TRUE(admob->IsInterstitialLoaded());
        } else {
            EXPECT_EQ(Loads("admob", "interstitial"), 0);
            // Asking directly must not get round the missing consent either.
            admob->LoadAds();
            t->Seconds(2.0);
            EXPECT_EQ(Loads("admob", "interstitial"), 0) << "no load before the start";
            EXPECT_FALSE(admob->IsInterstitialLoaded());
        }
        admob->DestroyBothBanner();
    }
}

// ----- Banner fail-over -----

struct FailOverRow {
    const char* name;
    BannerType layout;
    // "left" stands for the first banner unit and "right" for the second; single-banner rows use
    // "left".
    const char* failed; // "left", "right", "both"
    // If this is the network that failed, the other one takes over. If it is not, the failed
    // network was itself the fail-over, and only the in-house banner remains.
    Provider bannerNetwork;
    bool inHouse;
    // What follows: the MAX banner units created, AdMob's views, the in-house hand-overs.
    std::vector<std::string> maxUnits;
    std::vector<std::string> inHouseCalls;
};

// For example, in a dual layout with AdMob configured, a failed left banner creates MAX's first
// unit and no in-house call. With MAX configured the same failure creates no MAX unit and asks for
// the left in-house banner.
TEST_F(AdaptersFixture, AdmobBannerFailOverByLayoutSideNetworkAndInHouse) {
    StartAdmob();
    // MAX has to be running, or each row would end in-house as in the consent test.
    StartMax();
    const std::string maxOne = AdIds::AppLovinBannerId, maxTwo = AdIds::AppLovinBanner2Id;
    const FailOverRow rows[] = {
        {"dual, left fails, AdMob configured", BannerType::DualBanner, "left", Provider::Admob, true, {maxOne}, {}},
        {"dual, right fails, AdMob configured", BannerType::DualBanner, "right", Provider::Admob, true, {maxTwo}, {}},
        {"dual, left fails, AdMob as fail-over",
         BannerType::DualBanner,
         "left",
         Provider::Max,
         true,
         {},
         {"ShowInHouseBannerOne(left)"}},
        {"dual, right fails, AdMob as fail-over",
         BannerType::DualBanner,
         "right",
         Provider::Max,
         true,
         {},
         {"ShowInHouseBannerTwo"}},
        {"dual, both fail, AdMob configured", BannerType::DualBanner, "both", Provider::Admob, true, {maxOne, maxTwo}, {}},
        {"dual, both fail, AdMob as fail-over", BannerType::DualBanner, "both", Provider::Max, true, {}, {"ShowInHouseBanner"}},
        {"dual, both fail, in-house off", BannerType::DualBanner, "both", Provider::Max, false, {}, {}},
        {"single from the hide flow, AdMob configured", BannerType::SingleBanner, "left", Provider::Admob, true, {maxOne}, {}},
        {"single from the hide flow, in-house", BannerType::SingleBanner, "left", Provider::Max, true, {}, {"ShowInHouseBanner"}},
        {"single from the hide flow, in-house off", BannerType::SingleBanner, "left", Provider::Max, false, {}, {}},
    };
    for (const FailOverRow& row : rows) {
        SCOPED_TRACE(row.name);
        VelaAds::Banner = row.layout;
        VelaAds::BannerAdProvider = row.bannerNetwork;
        // The setting is a switch for turning off, hence the reversed values: `Yes` means no
        // in-house banner.
        VelaAds::DisableInhouse = row.inHouse ? Status::No : Status::Yes;
        const std::string failed = std::string(row.failed);
        Fill(AdNetwork::Admob, AdFormat::Banner, failed == "both" ? 0.0 : 1.0);
        // Two failed sides go through real loads, since the outcome depends on both answers; a
        // single failed side is reported to the adapter directly.
        if (failed == "both") {
            admob->CreateBannerOne();
            admob->CreateBannerTwo();
        } else {
            // The other side is up; this side's load fails.
            admob->IsBothBannerLoaded(failed == "left" ? AdIds::AdmobBanner2Id : AdIds::AdmobBannerId);
        }
        // Cleared after the preparation, so only what the failure itself causes is compared.
        facade->calls.clear();
        if (failed == "both")
            t->Seconds(1.0);
        else
            admob->HandleBannerFail(failed == "left" ? AdIds::AdmobBannerId : AdIds::AdmobBanner2Id);
        // Natives of MAX live in the same map as its banners and are left out.
        std::vector<std::string> units;
        for (const auto& [unit, view] : MaxSdk::Views())
            if (!view.mrec) units.push_back(unit);
        std::vector<std::string> expected = row.maxUnits;
        // The views are compared in order of their unit ids, so the expected ids are put in that
        // order too.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(units, expected);
        EXPECT_EQ(facade->InHouse(), row.inHouseCalls);
        if (failed == "both") { EXPECT_FALSE(admob->bannerView1 || admob->bannerView2) << "both AdMob views destroyed"; }
        // Views left standing would be counted as the next row's fail-over.
        admob->DestroyBothBanner();
        max->DestroyBothBanner();
    }
}

// MAX is running and AdMob is configured, the case in which the table above hands a single banner
// to MAX. `ShowBanner` takes another path, whose failure goes in-house directly.
TEST_F(AdaptersFixture, TheSingleTopCentreBannerFailsStraightToInHouse) {
    StartAdmob();
    StartMax();
    VelaAds::Banner = BannerType::SingleBanner;
    VelaAds::BannerAdProvider = Provider::Admob;
    Fill(AdNetwork::Admob, AdFormat::Banner, 0.0);
    admob->ShowBanner();
    ASSERT_TRUE(admob->bannerView1);
    EXPECT_EQ(admob->bannerView1->position(), AdPosition::TopLeft) << "top-left at creation";
    t->Seconds(1.0);
    EXPECT_EQ(facade->InHouse(), std::vector<std::string>{"ShowInHouseBanner"});
    EXPECT_TRUE(MaxSdk::Views().empty()) << "no other network is tried";
    EXPECT_FALSE(admob->FirstBannerLoaded());
    EXPECT_FALSE(admob->SecondBannerLoaded());

    // Filled, it goes to the top centre, drawn at its real size.
    Fill(AdNetwork::Admob, AdFormat::Banner, 1.0);
    facade->calls.clear();
    admob->ShowBanner();
    t->Seconds(1.0);
    ASSERT_TRUE(admob->bannerView1);
    EXPECT_TRUE(admob->FirstBannerLoaded());
    EXPECT_EQ(admob->bannerView1->position(), AdPosition::Top);
    // The in-house banner put up by the failure before has to give way to the loaded one.
    EXPECT_EQ(facade->Count("HideInhouseBanner"), 1);
    bool drawn = false;
    // Looks at what the simulator draws as well: the adapter's own view could report the right
    // position while nothing is visible there.
    for (const auto& [id, view] : AdSimulator::Get().views())
        drawn = drawn || (view.network == AdNetwork::Admob && view.shown && view.sizeDp == Vector2(320, 50) &&
                          view.position == AdViewPosition::TopCenter);
    EXPECT_TRUE(drawn);
}

// The mirror of AdMob's table: with MAX configured its failure creates AdMob views for the failed
// sides, and with AdMob configured it goes in-house or, with that off, nowhere.
TEST_F(AdaptersFixture, MaxBannerFailOverByLayoutSideNetworkAndInHouse) {
    StartAdmob();
    StartMax();
    struct Row {
        const char* name;
        BannerType layout;
        const char* failed;
        Provider bannerNetwork;
        bool inHouse;
        // Whether AdMob's first and second view exist right after the failure.
        bool admobOne, admobTwo;
        std::vector<std::string> inHouseCalls;
    } rows[] = {
        {"single, MAX configured", BannerType::SingleBanner, "left", Provider::Max, true, true, false, {}},
        {"single, MAX as fail-over",
         BannerType::SingleBanner,
         "left",
         Provider::Admob,
         true,
         false,
         false,
         {"ShowInHouseBanner"}},
        {"single, MAX as fail-over, in-house off", BannerType::SingleBanner, "left", Provider::Admob, false, false, false, {}},
        {"dual, left fails, MAX configured", BannerType::DualBanner, "left", Provider::Max, true, true, false, {}},
        {"dual, right fails, MAX configured", BannerType::DualBanner, "right", Provider::Max, true, false, true, {}},
        {"dual, left fails, MAX as fail-over",
         BannerType::DualBanner,
         "left",
         Provider::Admob,
         true,
         false,
         false,
         {"ShowInHouseBannerOne(left)"}},
        {"dual, both fail, MAX configured", BannerType::DualBanner, "both", Provider::Max, true, true, true, {}},
        {"dual, both fail, MAX as fail-over",
         BannerType::DualBanner,
         "both",
         Provider::Admob,
         true,
         false,
         false,
         {"ShowInHouseBanner"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VelaAds::Banner = row.layout;
        VelaAds::BannerAdProvider = row.bannerNetwork;
        VelaAds::DisableInhouse = row.inHouse ? Status::No : Status::Yes;
        const std::string failed = row.failed;
        Fill(AdNetwork::Admob, AdFormat::Banner, 0.0); // AdMob's answer does not matter here
        facade->calls.clear();
        if (failed == "both") {
            // Marks the first side as loaded and then as not loaded, so that the second side's
            // failure finds both down.
            max->IsBothBannerLoaded(AdIds::AppLovinBannerId);
            max->IsBothBannerNotLoaded(AdIds::AppLovinBannerId);
            max->HandleBannerFail(AdIds::AppLovinBanner2Id);
        } else {
            if (row.layout == BannerType::DualBanner)
                max->IsBothBannerLoaded(failed == "left" ? AdIds::AppLovinBanner2Id : AdIds::AppLovinBannerId);
            max->HandleBannerFail(failed == "left" ? AdIds::AppLovinBannerId : AdIds::AppLovinBanner2Id);
        }
        // Checked without letting time pass: the view exists from its creation, before its own
        // load can fail.
        EXPECT_EQ(static_cast<bool>(admob->bannerView1), row.admobOne);
        EXPECT_EQ(static_cast<bool>(admob->bannerView2), row.admobTwo);
        EXPECT_EQ(facade->InHouse(), row.inHouseCalls);
        admob->DestroyBothBanner();
        max->DestroyBothBanner();
        // Lets answers still under way arrive now, after the views are gone, and not during the
        // next row.
        t->Seconds(1.0);
    }
}

TEST_F(AdaptersFixture, AMaxBannerThatLoadsRemovesAdmobsAndTheInHouseBannerOfItsSide) {
    StartAdmob();
    StartMax();
    VelaAds::Banner = BannerType::DualBanner;
    // Both AdMob sides are up first, so it can be seen that MAX's first banner replaces only the
    // side it covers.
    admob->CreateBannerOne();
    admob->CreateBannerTwo();
    t->Seconds(1.0);
    ASSERT_TRUE(admob->FirstBannerLoaded() && admob->SecondBannerLoaded());
    facade->calls.clear();
    max->CreateBannerOne();
    t->Seconds(1.0);
    EXPECT_TRUE(max->FirstBannerLoaded());
    EXPECT_FALSE(admob->bannerView1) << "AdMob's first banner destroyed";
    EXPECT_TRUE(admob->bannerView2) << "the other side stays";
    // The swap happens between the two adapters; the facade is asked for nothing.
    EXPECT_EQ(facade->calls, std::vector<std::string>{});
}

// ----- Natives and MRECs -----

TEST_F(AdaptersFixture, ANativeOrMrecLoadingAfterItsPlacementClosedStaysHiddenAndIsUsedByTheNextShow) {
    StartAdmob();
    StartMax();
    for (const char* network : {"admob", "max"}) {
        SCOPED_TRACE(network);
        const bool isMax = std::string(network) == "max";
        // The two adapters are different classes, so one branch needs the cast to give the
        // expression a common type.
        AdNetworkAdapter* adapter = isMax ? static_cast<AdNetworkAdapter*>(max) : admob;
        const char* kind = isMax ? "mrec" : "native";
        facade->canShowNative = true;
        adapter->ShowNativeBanner();
        // The request is already out. Its answer must neither show the view over a closed
        // placement nor be thrown away.
        facade->canShowNative = false; // the placement closes before the answer
        t->Seconds(1.0);
        EXPECT_TRUE(adapter->IsNativeBannerLoaded()) << "counts as loaded";
        // `drawn` counts the views that exist and `shown` those that are visible; here one exists
        // and none is visible.
        int shown = 0, drawn = 0;
        for (const auto& [id, view] : AdSimulator::Get().views())
            if (AdNetworkName(view.network) == network && view.format != AdFormat::Banner) {
                ++drawn;
                shown += view.shown;
                EXPECT_EQ(view.position, AdViewPosition::BottomLeft);
                EXPECT_EQ(view.sizeDp, Vector2(300, 250));
            }
        EXPECT_EQ(drawn, 1);
        EXPECT_EQ(shown, 0) << "stays hidden";
        const int loads = Loads(network, kind);
        EXPECT_EQ(loads, 1);

        // Opening the placement again shows the view that is waiting, so the number of loads stays
        // at 1.
        facade->canShowNative = true;
        adapter->ShowNativeBanner();
        t->Frames(2);
        EXPECT_EQ(Loads(network, kind), loads) << "no new request";
        shown = 0;
        for (const auto& [id, view] : AdSimulator::Get().views())
            if (AdNetworkName(view.network) == network && view.format != AdFormat::Banner) shown += view.shown;
        EXPECT_EQ(shown, 1);
        adapter->DestroyNativeBanner();
    }
}

TEST_F(AdaptersFixture, FailedNativesFailOverOnlyWhileTheirPlacementWantsOne) {
    StartAdmob();
    StartMax();
    // Only AdMob's natives fail, so the MREC that takes over can load.
    Fill(AdNetwork::Admob, AdFormat::Native, 0.0);
    VelaAds::NativeAdProvider = Provider::Admob;
    facade->canShowNative = true;
    admob->ShowNativeBanner();
    t->Seconds(1.0);
    EXPECT_EQ(Loads("max", "mrec"), 1) << "AdMob's failed native goes to the MREC";
    EXPECT_TRUE(max->IsNativeBannerLoaded());

    max->DestroyNativeBanner();
    // The roles change: MAX is now configured and AdMob is its fail-over, still with a native that
    // cannot load.
    VelaAds::NativeAdProvider = Provider::Max;
    Fill(AdNetwork::Max, AdFormat::Mrec, 0.0);
    facade->calls.clear();
    max->ShowNativeBanner();
    t->Seconds(1.0);
    // One load from the first part and one from this fail-over.
    EXPECT_EQ(Loads("admob", "native"), 2) << "the failed MREC goes to AdMob's native";
    EXPECT_EQ(facade->Count("ShowInHouseNativeAd"), 1) << "which, failing as AdMob's fail-over, goes in-house";

    facade->calls.clear();
    // The fail-over is called directly with the placement closed; it must then ask for nothing,
    // not even the in-house native.
    facade->canShowNative = false;
    max->FailOverNativeBanner();
    EXPECT_TRUE(facade->calls.empty());

    VelaAds::AdsPercentage = Vela::Core::AdsPercentage::P55;
    facade->canShowNative = true;
    max->ShowNativeBanner();
    t->Seconds(1.0);
    // The refusal is not treated as a failure, so no in-house native takes its place.
    EXPECT_TRUE(facade->calls.empty()) << "the reduced share shows no MREC";
}

// ----- Reloads -----

TEST_F(AdaptersFixture, EachNetworkReloadsAfterACloseAndAfterAFailedShow) {
    // All three networks start first, as the loop below needs an interstitial ready on each.
    StartAdmob();
    StartMax();
    StartLevelPlay();
    struct Net {
        const char* name;
        AdNetworkAdapter* adapter;
    } nets[] = {{"admob", admob}, {"max", max}, {"levelplay", levelPlay}};
    for (const Net& net : nets) {
        SCOPED_TRACE(net.name);
        ASSERT_TRUE(net.adapter->IsInterstitialLoaded());
        const int before = Loads(net.name, "interstitial");
        net.adapter->ShowInterstitial();
        // Used up as soon as it is shown, before it closes, so it cannot be shown twice.
        EXPECT_FALSE(net.adapter->IsInterstitialLoaded());
        t->Seconds(3.5); // shown for 3 s, then closed
        // Read before the blocker below closes; that one runs as AdMob and would add a second line
        // to AdMob's count.
        EXPECT_EQ(trace->Count("ad_closed", "network", net.name), 1);
        t->Seconds(1.5);
        EXPECT_EQ(Loads(net.name, "interstitial"), before + 1) << "reloaded after the close";
        ASSERT_TRUE(net.adapter->IsInterstitialLoaded());

        // Another advertisement is on screen: this one fails to show, and reloads the same way.
        AdSimulator::Get().ShowFullScreen(AdNetwork::Admob, AdFormat::AppOpen, "blocker", {});
        t->Frames(1);
        net.adapter->ShowInterstitial();
        t->Seconds(2.0);
        EXPECT_EQ(Loads(net.name, "interstitial"), before + 2) << "reloaded after the failed show";
        // Together with the two seconds above this outlasts the blocker's 3 s, so the next network
        // finds a free screen.
        t->Seconds(3.0);
        EXPECT_FALSE(AdSimulator::Get().fullScreenShowing());
    }
    // Three networks with one close and one failed show each make at least 6. A failed show has to
    // release both flags as a close does, or later advertisements would stay held back.
    EXPECT_GE(facade->Count("IsAdPlaying=false"), 6);
    EXPECT_GE(facade->Count("CanShowAppOpen=true"), 6);
}

// ----- Revenue -----

TEST_F(AdaptersFixture, RevenueReachesAnalyticsOnceAnImpressionWithItsParametersInOrder) {
    StartAdmob();
    StartMax();
    // Doubled handlers would report each impression twice, which the sizes below would show.
    StartLevelPlay();
    // A second start notice must not register the handlers again.
    const size_t handlers = MaxSdkCallbacks::HandlerCount();
    max->OnSdkInitialized({true});
    EXPECT_EQ(MaxSdkCallbacks::HandlerCount(), handlers);

    using P = std::vector<std::string>;
    // Keeps only the parameter names, in the order sent, since the two networks differ just there:
    // MAX puts the value before the currency, LevelPlay after it.
    auto names = [](const std::vector<RevenueParameter>& params) {
        P out;
        for (const auto& [name, value] : params) out.push_back(name);
        return out;
    };

    max->ShowInterstitial();
    t->Seconds(5.0);
    ASSERT_EQ(analytics->revenue.size(), 1u) << "once for the MAX impression";
    EXPECT_EQ(names(analytics->revenue[0]), (P{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(std::get<std::string>(analytics->revenue[0][0].second), "AppLovin");
    EXPECT_EQ(std::get<std::string>(analytics->revenue[0][2].second), AdIds::AppLovinInterstitialId);
    // Index 4 is the value and index 5 the currency, following the order checked above.
    EXPECT_DOUBLE_EQ(std::get<double>(analytics->revenue[0][4].second), 0.002);
    EXPECT_EQ(std::get<std::string>(analytics->revenue[0][5].second), "USD");

    levelPlay->ShowInterstitial();
    t->Seconds(5.0);
    ASSERT_EQ(analytics->revenue.size(), 2u);
    EXPECT_EQ(names(analytics->revenue[1]), (P{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
    EXPECT_EQ(std::get<std::string>(analytics->revenue[1][0].second), "ironSource");

    max->ShowInterstitial();
    t->Seconds(5.0);
    // A second MAX impression adds exactly one record, so showing and reloading does not register
    // the handlers again either.
    EXPECT_EQ(analytics->revenue.size(), 3u);
    EXPECT_EQ(analytics->appLovinSubscriptions, 1) << "Tenjin subscribed to AppLovin impressions once";
    EXPECT_EQ(analytics->levelPlaySubscriptions, 1);

    // The AdMob record gives the value in millionths: 0.0125 times 1,000,000 is 12500.
    Knobs([](AdSimSettings& s) { s.Of(AdNetwork::Admob, AdFormat::Interstitial).revenue = 0.0125; });
    admob->ShowInterstitial();
    t->Seconds(5.0);
    ASSERT_EQ(analytics->admob.size(), 1u);
    // An ordered parse keeps the keys as written; the plain `json` type would sort them and hide a
    // wrong order.
    const auto record = nlohmann::ordered_json::parse(analytics->admob[0]);
    P keys;
    for (const auto& [k, v] : record.items()) keys.push_back(k);
    EXPECT_EQ(keys, (P{"currency_code", "ad_unit_id", "response_id", "precision_type", "mediation_adapter_class_name",
                       "value_micros"}));
    EXPECT_EQ(record["value_micros"], 12500);
    EXPECT_EQ(record["precision_type"], "Estimated");
    EXPECT_EQ(record["ad_unit_id"], AdIds::AdmobInterstitialId);
    EXPECT_EQ(analytics->revenue.size(), 3u) << "AdMob revenue goes to Tenjin only";

    const auto traced = trace->Named("ad_revenue");
    // MAX, LevelPlay, MAX and AdMob, in the order shown above, so index 3 is AdMob's impression.
    ASSERT_EQ(traced.size(), 4u) << "one line an impression";
    EXPECT_EQ(traced[3]["network"], "admob");
    EXPECT_EQ(traced[3]["value"], 0.0125);
    EXPECT_EQ(traced[3]["currency"], "USD");
    EXPECT_EQ(traced[3]["precision"], "Estimated");
}

// ----- Rewarded videos -----

TEST_F(AdaptersFixture, RewardedClosedEarlyGrantsNothingAndARewardAfterTheCloseStillCounts) {
    StartLevelPlay();
    ASSERT_TRUE(levelPlay->IsRewardedLoaded());
    // The simulated video closes without ever granting its reward.
    Knobs([](AdSimSettings& s) { s.Of(AdNetwork::LevelPlay, AdFormat::Rewarded).reward = RewardTiming::None; });
    facade->calls.clear();
    levelPlay->ShowRewarded();
    t->Seconds(5.0);
    EXPECT_EQ(facade->Count("ClaimReward"), 0);
    const auto closed = trace->Named("ad_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["rewarded"], false);
    ASSERT_TRUE(levelPlay->IsRewardedLoaded()) << "reloaded after the close";

    // Now the reward comes only after the video has closed, so the adapter must still accept it
    // once the close is handled.
    Knobs([](AdSimSettings& s) { s.Of(AdNetwork::LevelPlay, AdFormat::Rewarded).reward = RewardTiming::AfterClose; });
    facade->calls.clear();
    levelPlay->ShowRewarded();
    t->Seconds(5.0);
    ASSERT_EQ(facade->Count("ClaimReward"), 1);
    const auto at = std::find(facade->calls.begin(), facade->calls.end(), "ClaimReward");
    // Searches only the calls before the claim; reaching `at` would mean that no close came
    // earlier.
    EXPECT_NE(std::find(facade->calls.begin(), at, "IsAdPlaying=false"), at) << "the close was handled first";
}

TEST_F(AdaptersFixture, TheUnavailableNoticeCannotReloadEverySecond) {
    // Set before the start, so that the very first rewarded load already fails.
    Fill(AdNetwork::LevelPlay, AdFormat::Rewarded, 0.0);
    StartLevelPlay();
    t->Seconds(20.0);
    // One reload a second would make about 20 loads in this time.
    EXPECT_LE(IronSource::Agent().rewardedLoads(), 2);
}

// ----- AppLovin switched off, SDK problems -----

TEST_F(AdaptersFixture, DisabledAppLovinFailsOverAndHasNoInterstitial) {
    StartAdmob();
    StartMax();
    ASSERT_TRUE(max->IsInterstitialLoaded());
    // Switched off while an interstitial is already loaded: it must count as missing from then on,
    // so that callers turn to another network.
    VelaAds::DisableApplovin = Status::Yes;
    EXPECT_FALSE(max->IsInterstitialLoaded());
    max->ShowInterstitial();
    t->Frames(2);
    EXPECT_FALSE(AdSimulator::Get().fullScreenShowing());

    VelaAds::Banner = BannerType::SingleBanner;
    VelaAds::BannerAdProvider = Provider::Max;
    max->ShowBanner();
    // Checked with no time passed: the fail-over happens within the call and waits for no load.
    EXPECT_TRUE(admob->bannerView1) << "AdMob's banners when MAX is the banner network";
    EXPECT_TRUE(MaxSdk::Views().empty());
    admob->DestroyBothBanner();

    // With AdMob configured MAX would only be the fail-over, so the request goes in-house and not
    // back to AdMob.
    VelaAds::BannerAdProvider = Provider::Admob;
    facade->calls.clear();
    max->ShowBanner();
    EXPECT_EQ(facade->InHouse(), std::vector<std::string>{"ShowInHouseBanner"});
    facade->calls.clear();
    max->CreateBannerOne();
    EXPECT_EQ(facade->InHouse(), std::vector<std::string>{"ShowInHouseBannerOne(left)"}) << "the same side's fail-over";

    const int starts = MaxSdk::startRequests();
    // Compared with the count from before, because MAX was already started once at the top of this
    // test.
    max->Initialize();
    EXPECT_EQ(MaxSdk::startRequests(), starts) << "no start while switched off";
}

// A failed start is tried again on later load requests, but only up to a limit, and meanwhile
// banner requests must not be lost.
TEST_F(AdaptersFixture, AMaxSdkThatNeverStartedFailsOverAndIsRestartedAtMostThreeTimes) {
    Knobs([](AdSimSettings& s) { s.Of(AdNetwork::Max).startFails = true; });
    StartAdmob();
    max->Initialize();
    t->Seconds(1.0);
    ASSERT_FALSE(max->isInitialized);
    VelaAds::Banner = BannerType::SingleBanner;
    VelaAds::BannerAdProvider = Provider::Admob;
    facade->calls.clear();
    max->CreateTopCenterBanner();
    EXPECT_EQ(facade->InHouse(), std::vector<std::string>{"ShowInHouseBanner"}) << "the request goes to the fail-over";

    // Six requests are more than the limit allows, so the last ones must not start anything.
    for (int i = 0; i < 6; ++i) {
        max->LoadAds();
        t->Seconds(1.0);
    }
    // The first start plus the restarts: with three restarts, four requests in all.
    EXPECT_EQ(MaxSdk::startRequests(), 1 + AppLovinAdsManager::kMaxRestarts);
    EXPECT_EQ(max->InitializationCount, AppLovinAdsManager::kMaxRestarts);
    // Every restart goes through the start code again; a handler added each time would answer one
    // notice several times.
    EXPECT_EQ(MaxSdkCallbacks::OnSdkInitializedEvent.count(), 1u) << "the start notice registered once";
}

TEST_F(AdaptersFixture, LowMemoryKeepsMaxUnstarted) {
    DeviceInfo::SetSystemMemoryMegabytes(5199);
    max->Initialize();
    // A load request can restart MAX after a failed start, so it too has to respect the memory
    // limit.
    max->LoadAds();
    t->Seconds(2.0);
    EXPECT_EQ(MaxSdk::startRequests(), 0);
    EXPECT_FALSE(max->IsInterstitialLoaded());
}

// ----- Pause and resume -----

TEST_F(AdaptersFixture, PauseAndResumeReachTheLevelPlaySdk) {
    // The event is raised on the seam, as the game would do it, and not on the adapter, so the
    // subscription is tested as well.
    AdsCallingSeam::onGamePaused().Raise(true);
    EXPECT_TRUE(IronSource::Agent().paused());
    AdsCallingSeam::onGamePaused().Raise(false);
    EXPECT_FALSE(IronSource::Agent().paused());
    levelPlay->gameObject()->SetActive(false);
    // The SDK keeps the state of the last event it was told about, which was the resume.
    AdsCallingSeam::onGamePaused().Raise(true);
    EXPECT_FALSE(IronSource::Agent().paused()) << "a disabled adapter no longer listens";
}

TEST_F(AdaptersFixture, TheNetworkMapHoldsTheAdapters) {
    GameObject* go = GameObject::Create("VelaAds");
    ads = go->AddComponent<VelaAds>();
    // Nothing assigns the three slots here; they are filled by the time this frame has run.
    t->Frames(1);
    // The slots hold interface pointers, so each adapter is converted to that type before the
    // comparison.
    EXPECT_EQ(ads->_AdmobAdsManager.get(), static_cast<Vela::Core::IAdsInterface*>(admob));
    EXPECT_EQ(ads->_AppLovinAdsManager.get(), static_cast<Vela::Core::IAdsInterface*>(max));
    EXPECT_EQ(ads->_LevelPlayAdsManager.get(), static_cast<Vela::Core::IAdsInterface*>(levelPlay));
    // The order is not that of creation, where AppLovin came before LevelPlay.
    EXPECT_EQ(Order(), (std::vector<std::string>{"AdmobAdsManager", "LevelPlayAdsManager", "AppLovinAdsManager"}));
}

} // namespace
} // namespace hideout::test
