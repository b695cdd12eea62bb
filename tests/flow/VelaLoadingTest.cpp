#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "ads/AdsCalling.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "ads/natives/NativeLoadingManager.h"
#include "ads/networks/AdmobAdsManager.h"
#include "platform/core/Log.h"
#include "platform/services/AdSimSettings.h"
#include "platform/ui/Text.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using LoadingTest = test::FlowFixture;

int Count(Haptics::Kind kind) {
    int n = 0;
    for (const auto& call : Haptics::History()) n += call.kind == kind;
    return n;
}

TEST_F(LoadingTest, SplashPathPromptsAfterTwelveSecondsAndContinuesAlone) {
    loading().SplashLoad("MainMenu");
    EXPECT_TRUE(panelShown());
    Seconds(11.9);
    EXPECT_FALSE(loading().canActivate());
    EXPECT_TRUE(Haptics::History().empty());
    Seconds(0.3);
    ASSERT_TRUE(loading().canActivate());
    EXPECT_TRUE(loading().ClickForContinue->activeInHierarchy());

    Seconds(4.8);
    EXPECT_EQ(active(), "Boot");
    // One strong vibration, then a light one every half second.
    EXPECT_EQ(Count(Haptics::Kind::Default), 1);
    EXPECT_NEAR(Count(Haptics::Kind::Short), 10, 1);
    ASSERT_TRUE(FramesUntilScene("MainMenu", 30));
    const size_t felt = Haptics::History().size();
    Seconds(1.0);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(Haptics::History().size(), felt);
    EXPECT_EQ(loads, 1);
}

TEST_F(LoadingTest, TapActivatesAtOnceAndASecondTapDoesNothing) {
    loading().BeforeGameplayLoadScene("Level", -1);
    Seconds(6.1);
    ASSERT_TRUE(loading().canActivate());
    loading().ActivateScene();
    EXPECT_FALSE(loading().ClickForContinue->activeInHierarchy());
    ASSERT_TRUE(FramesUntilScene("Level", 5));
    loading().ActivateScene();
    Seconds(6.0); // past the cancelled automatic continue
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(loading().IsLoadInProgress());
}

TEST_F(LoadingTest, GameplayHoldUsesTheDefaultUnlessADelayAboveZeroIsGiven) {
    struct Case {
        float delay;
        float hold;
    };
    for (const Case c : {Case{-1, 3}, Case{0, 3}, Case{2, 2}}) {
        SCOPED_TRACE(c.delay);
        Start();
        loading().BeforeGameplayLoadScene("Level", c.delay);
        EXPECT_FLOAT_EQ(loading().requiredDelay(), c.hold);
        Seconds(3.0 + c.hold - 0.1);
        EXPECT_FALSE(loading().canActivate());
        Seconds(0.2);
        EXPECT_TRUE(loading().canActivate());
    }
}

TEST_F(LoadingTest, DirectPathShowsThePanelOnlyUntilTheSceneHasLoaded) {
    Time::setTimeScale(0.0f);
    loading().DefaultLoadScene("Level");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(panelShown());
    ASSERT_TRUE(FramesUntilScene("Level", 30));
    Frames(1);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(loading().ClickForContinue->activeInHierarchy());
    EXPECT_TRUE(Haptics::History().empty());
}

TEST_F(LoadingTest, RequestsWhileALoadIsUnderWayAreIgnored) {
    Log::Capture log;
    loading().BeforeGameplayLoadScene("Level", -1);
    Seconds(1.0);
    loading().BeforeGameplayLoadScene("MainMenu", -1); // a double tap on Play
    Seconds(3.0);
    loading().DefaultLoadScene("MainMenu"); // would queue behind the held load for ever
    EXPECT_EQ(test::Mentions(log, "a load is in progress"), 2);
    Seconds(2.5);
    ASSERT_TRUE(loading().canActivate());
    loading().ActivateScene();
    ASSERT_TRUE(FramesUntilScene("Level", 5));
    Seconds(1.0);
    EXPECT_EQ(loads, 1);
    // Once the scene is in, the next request is served.
    loading().DefaultLoadScene("MainMenu");
    EXPECT_TRUE(FramesUntilScene("MainMenu", 30));
}

TEST_F(LoadingTest, UnknownSceneIsLoggedAndThePanelHidden) {
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(path);
        Log::Capture log;
        if (path == 0) loading().SplashLoad("Nowhere");
        if (path == 1) loading().BeforeGameplayLoadScene("Nowhere", -1);
        if (path == 2) loading().DefaultLoadScene("Nowhere");
        EXPECT_TRUE(test::Mentions(log, "unknown scene \"Nowhere\"") > 0);
        EXPECT_FALSE(panelShown());
        EXPECT_FALSE(loading().IsLoadInProgress());
    }
    Seconds(4.0);
    EXPECT_EQ(loads, 0);
}

TEST_F(LoadingTest, TheFadeOfAnEarlierLoadCannotHideANewPanel) {
    loading().BeforeGameplayLoadScene("Level", 0.5f);
    Seconds(3.6);
    ASSERT_TRUE(loading().canActivate());
    loading().ActivateScene();
    ASSERT_TRUE(FramesUntilScene("Level", 5));
    // The 0.3 s fade is still running when the next load shows the panel.
    loading().BeforeGameplayLoadScene("MainMenu", -1);
    Seconds(1.0);
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(loading().LoadingPanel->alpha, 1.0f);
}

TEST_F(LoadingTest, ASecondRevealKeepsTheCaption) {
    Text* caption = loading().LoadingTxt.get();
    const std::string original = caption->text();
    ASSERT_FALSE(original.empty());
    loading().ShowLoadingUI();
    Seconds(0.4);
    loading().ShowLoadingUI(); // mid-reveal: the text on screen is only a part
    Seconds(1.2);
    EXPECT_EQ(caption->text(), original);
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

// The bar follows the hold: halfway through the splash path's twelve seconds it is at a half,
// it never runs backwards, and it is full when the prompt comes.
TEST_F(LoadingTest, ProgressFollowsTheHoldAndIsFullAtThePrompt) {
    loading().SplashLoad("MainMenu");
    EXPECT_NEAR(loading().DisplayedProgress(), 0.0f, 0.01f);
    float last = 0.0f;
    for (int second = 1; second <= 11; ++second) {
        Seconds(1.0);
        const float now = loading().DisplayedProgress();
        EXPECT_GE(now, last) << second;
        last = now;
        if (second == 6) { EXPECT_NEAR(now, 0.5f, 0.02f); }
    }
    EXPECT_LT(last, 1.0f);
    Seconds(1.2);
    ASSERT_TRUE(loading().canActivate());
    EXPECT_EQ(loading().DisplayedProgress(), 1.0f);
}

// The long-lived objects with the whole advertising layer over the simulated networks, each cold
// start (a new engine) with the advertising statics and packages fresh; the built-in configuration
// applies at once (offline), so the test starts the networks itself.
struct SplashNativeTest : test::FlowFixture {
    std::unique_ptr<test::TraceCapture> trace;

    void TearDown() override {
        trace.reset();
        FlowFixture::TearDown();
        AdSimSettings::SetCurrent({});
    }
    // A cold start whose networks have started (as a downloaded order starts them); the trace
    // from then on.
    void ColdStart() {
        Start();
        VelaAds::Instance()->SetAdProvider("123");
        Seconds(2.0);
        trace.reset(); // one capture at a time
        trace = std::make_unique<test::TraceCapture>();
    }
    std::string LastSplashNative() {
        const auto events = trace->Named("splash_native");
        if (events.empty()) return "none";
        const auto& e = events.back();
        return e["what"].get<std::string>() + (e.contains("why") ? " " + e["why"].get<std::string>() : "");
    }
};

TEST_F(SplashNativeTest, TheLoadingScreenFindsItsNativePlacementsAtItsFirstRun) {
    ASSERT_TRUE(loading().nativeLoadingManager);
    EXPECT_FALSE(loading().nativeLoadingManager->gameObject()->activeInHierarchy()) << "inside the hidden panel";
    EXPECT_TRUE(loading()._admob);
    EXPECT_TRUE(loading()._max);
}

TEST_F(SplashNativeTest, LeftUpWhileALoadingScreenOrTheSplashIsShownHiddenOtherwise) {
    struct Case {
        const char* what;
        bool panelUp;
        const char* scene;
        const char* expected;
    };
    for (const Case c :
         {Case{"loading screen", true, "Boot", "left loading_panel"}, Case{"the splash", false, "Boot", "left first_scene"},
          Case{"another scene", false, "MainMenu", "hidden"}}) {
        SCOPED_TRACE(c.what);
        ColdStart();
        if (std::string(c.scene) != "Boot") {
            t->engine().LoadScene(c.scene);
            Frames(2);
        }
        if (c.panelUp)
            loading().ShowLoadingUI(); // the loading screen's left slot opens a native placement
        else
            AdsCalling::Instance()->CanShowNativeAd = true; // as if a placement were open
        loading().OnConfigLoaded();
        EXPECT_EQ(LastSplashNative(), "shown");
        Seconds(1.5);
        EXPECT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
        EXPECT_EQ(LastSplashNative(), c.expected);
        if (c.panelUp) loading().HideLoadingUI();
    }
}

// The splash's own native failed, and a screen after the splash (an end panel, the pause menu)
// asks for one: the native that loads is that screen's, and the splash native leaves it up.
TEST_F(SplashNativeTest, LeavesUpTheNativeAScreenAskedForAfterItsOwnFailed) {
    ColdStart();
    t->engine().LoadScene("MainMenu");
    Frames(2);
    AdsCalling::Instance()->CanShowNativeAd = true; // as if a placement were open
    auto fill = [](double f) {
        AdSimSettings s = AdSimSettings::Current();
        s.Of(AdNetwork::Admob, AdFormat::Native).fill = f;
        s.Of(AdNetwork::Max, AdFormat::Mrec).fill = f; // its fallback
        AdSimSettings::SetCurrent(s);
    };
    fill(0.0);
    loading().OnConfigLoaded();
    Seconds(1.5);
    EXPECT_EQ(LastSplashNative(), "shown");
    ASSERT_FALSE(AdmobAdsManager::Instance()->IsNativeBannerLoaded()) << "the splash's own native failed";
    fill(1.0);
    AdsCalling::Instance()->ShowNativeBanner("native:DeathPanelNative");
    Seconds(1.5);
    AdmobAdsManager& admob = *AdmobAdsManager::Instance();
    EXPECT_TRUE(admob.IsNativeBannerLoaded());
    EXPECT_TRUE(admob.NativebannerView && admob.NativebannerView->shown()) << "the screen's native stays on screen";
    EXPECT_EQ(LastSplashNative(), "left asked_again");
}

// The notice comes before the networks start, and a network turns loads down until then: the
// splash native waits for the start (a few seconds at most) instead of asking in vain.
TEST_F(SplashNativeTest, WaitsForItsNetworkToStartBeforeAsking) {
    for (const bool networksStart : {true, false}) {
        SCOPED_TRACE(networksStart ? "networks start" : "networks never start");
        Start();
        trace.reset();
        trace = std::make_unique<test::TraceCapture>();
        loading().ShowLoadingUI();
        loading().OnConfigLoaded();
        EXPECT_EQ(LastSplashNative(), "none");
        if (networksStart) VelaAds::Instance()->SetAdProvider("123");
        Seconds(VelaLoading::kNativeNetworkStartWait + 1.0f);
        if (networksStart) {
            EXPECT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
            EXPECT_EQ(LastSplashNative(), "left loading_panel");
        } else {
            EXPECT_EQ(LastSplashNative(), "shown") << "asked once the wait is over";
            EXPECT_FALSE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
        }
        loading().HideLoadingUI();
    }
}

TEST_F(SplashNativeTest, SkippedWithAdvertisementsRemovedOrWithoutAdapters) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    for (const Case& c : {Case{"ads removed", [] { PlayerPrefs::SetInt(VelaAds::Keys::AdsRemoved, 1); }, "skipped ads_removed"},
                          Case{"no adapters", [] { Object::Destroy(AdmobAdsManager::Instance()); }, "skipped no_adapters"}}) {
        SCOPED_TRACE(c.what);
        ColdStart();
        AdsCalling::Instance()->CanShowNativeAd = true;
        c.change();
        Frames(1);
        loading().OnConfigLoaded();
        Seconds(1.5);
        EXPECT_EQ(LastSplashNative(), c.expected);
        EXPECT_EQ(trace->Count("ad_decision", "caller", "VelaLoading::SplashNative"), 0);
        PlayerPrefs::SetInt(VelaAds::Keys::AdsRemoved, 0);
    }
}

} // namespace
} // namespace hideout
