/*
 * Puts the three network adapters on one object over the simulated SDKs and replaces what they
 * talk to with recorders. Requests to the facade become strings in `calls`, analytics data goes
 * into lists, and load results are read from the trace. `SetUp` installs both recorders before it
 * adds the adapters. A test then sets its knobs, starts the networks it needs with the `Start`
 * helpers, which also let time pass for the first loads, and compares the records.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/networks/AdmobAdsManager.h"
#include "ads/networks/AdsCallingSeam.h"
#include "ads/networks/AnalyticsSeam.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/IronSource.h"
#include "platform/services/MaxSdk.h"
#include "platform/services/MobileAds.h"
#include "support/TraceCapture.h"

namespace hideout::test {

// Stands in for the facade, the timer, the in-house promotion and the banner-hide flow: records
// what the adapters ask, in order ("ShowInHouseBanner", "ShowInHouseBannerOne(left)" ...).
class RecordingFacade : public Component, public AdsCallingSeam {
public:
    // A recorder has nothing to do per frame; it acts only when an adapter calls it.
    RecordingFacade() { receivesFrameSteps_ = false; }
    std::vector<std::string> calls;
    bool canShowNative = false;

    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowInHouseBanner() override { calls.push_back("ShowInHouseBanner"); }
    void ShowInHouseBannerOne(bool isLeft) override {
        // Only the left side is marked, so a test can tell which side the fail-over asked for.
        calls.push_back(isLeft ? "ShowInHouseBannerOne(left)" : "ShowInHouseBannerOne");
    }
    void ShowInHouseBannerTwo() override { calls.push_back("ShowInHouseBannerTwo"); }
    void HideInhouseBanner() override { calls.push_back("HideInhouseBanner"); }
    void RestrictAppOpenOnClickedEvents() override { calls.push_back("RestrictAppOpenOnClickedEvents"); }
    bool CanShowNativeAd() const override { return canShowNative; }
    void HideNativeBanner() override { calls.push_back("HideNativeBanner"); }
    void ShowInHouseNativeAd() override { calls.push_back("ShowInHouseNativeAd"); }
    void SetCanShowAppOpen(bool s) override { calls.push_back(s ? "CanShowAppOpen=true" : "CanShowAppOpen=false"); }
    void ClaimReward() override { calls.push_back("ClaimReward"); }
    void SetAdPlaying(bool p) override { calls.push_back(p ? "IsAdPlaying=true" : "IsAdPlaying=false"); }

    // Compares whole strings: "ShowInHouseBanner" does not count "ShowInHouseBannerOne(left)".
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // The in-house hand-overs only, in order.
    std::vector<std::string> InHouse() const {
        std::vector<std::string> out;
        // `rfind` from position 0 is a prefix test. It keeps banners and natives alike and drops
        // "HideInhouseBanner", which neither starts the same nor spells it the same.
        for (const auto& c : calls)
            if (c.rfind("ShowInHouse", 0) == 0) out.push_back(c);
        return out;
    }
};

// Records what reaches the analytics packages.
class RecordingAnalytics : public Component, public AnalyticsSeam {
public:
    RecordingAnalytics() { receivesFrameSteps_ = false; }
    std::vector<std::vector<RevenueParameter>> revenue;
    std::vector<std::string> admob;
    int appLovinSubscriptions = 0, levelPlaySubscriptions = 0;

    void LogRevenue(const std::vector<RevenueParameter>& p) override { revenue.push_back(p); }
    void SubscribeAppLovinImpressions() override { ++appLovinSubscriptions; }
    void SubscribeLevelPlayImpressions() override { ++levelPlaySubscriptions; }
    void AdMobImpression(const std::string& json) override { admob.push_back(json); }
};

// The three adapters on one object over the simulated packages, with the recording facade and
// analytics; the simulated packages' state (fresh with each engine) and knobs fresh for each test.
struct AdaptersFixture : AdsFixture {
    AdmobAdsManager* admob = nullptr;
    AppLovinAdsManager* max = nullptr;
    LevelPlayAdsManager* levelPlay = nullptr;
    // Hides the `facade` inherited from `AdsFixture`; in these tests the name means the recorder.
    RecordingFacade* facade = nullptr;
    RecordingAnalytics* analytics = nullptr;
    std::unique_ptr<TraceCapture> trace;

    void SetUp() override {
        AdsFixture::SetUp();
        AdSimSettings::SetCurrent({});
        // Enough memory for MAX to start, which it does not do at 5199 MB.
        DeviceInfo::SetSystemMemoryMegabytes(8000);
        DeviceInfo::SetTablet(false); // a phone: phone banner and native sizes and positions
        trace = std::make_unique<TraceCapture>();
        GameObject* go = GameObject::Create("Adapters");
        facade = go->AddComponent<RecordingFacade>();
        analytics = go->AddComponent<RecordingAnalytics>();
        // The seams are set before the adapters exist, so whatever these ask while being created
        // already reaches the recorders.
        AdsCallingSeam::Use(facade, facade);
        AnalyticsSeam::Use(analytics, analytics);
        admob = go->AddComponent<AdmobAdsManager>();
        max = go->AddComponent<AppLovinAdsManager>();
        levelPlay = go->AddComponent<LevelPlayAdsManager>();
        t->Frames(1);
    }
    void TearDown() override {
        // The engine goes first, while the trace and the settings its objects may still use are in
        // place.
        t.reset();
        trace.reset();
        AdSimSettings::SetCurrent({});
        // An empty value takes back the override; a plain number would carry over into later
        // tests.
        DeviceInfo::SetSystemMemoryMegabytes(std::nullopt);
        DeviceInfo::SetTablet(std::nullopt);
        AdsFixture::TearDown();
    }
    template <class F>
    static void Knobs(F change) {
        // Changes a copy of the current settings and puts it back, so knobs set earlier in the
        // same test keep their values.
        AdSimSettings s = AdSimSettings::Current();
        change(s);
        AdSimSettings::SetCurrent(s);
    }
    static void Fill(AdNetwork n, AdFormat f, double fill) {
        // The tests use 0.0 for a format whose loads all fail and 1.0 for one whose loads all
        // succeed.
        Knobs([&](AdSimSettings& s) { s.Of(n, f).fill = fill; });
    }

    // Starts a network and lets its start and first loads finish.
    void StartAdmob() {
        admob->Initialize();
        t->Seconds(1.5);
    }
    void StartMax() {
        max->Initialize();
        t->Seconds(1.0);
    }
    void StartLevelPlay() {
        levelPlay->Initialize();
        t->Seconds(2.0);
    }
    int Loads(const std::string& network, const std::string& kind) const {
        int n = 0;
        // Adds 1 for each matching line whether the load succeeded or not, so a failed request
        // counts as well.
        for (const auto& e : trace->Named("ad_load")) n += e["network"] == network && e["kind"] == kind;
        return n;
    }
};

} // namespace hideout::test
