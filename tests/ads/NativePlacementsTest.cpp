/*
 * Places native-ad components on live objects and checks how they share the facade's
 * CanShowNativeAd flag and give way between network and in-house natives. With advertisements on,
 * enabling a placement sets the flag and starts a watch task; disabling ends the task and clears
 * the flag once no other placement is open. Networks and in-house promotion are fakes that record
 * calls or hold plain fields, so a test sets what is loaded, lets frames pass and reads the
 * reaction. The last test covers PauseOnShow, whose instances share the time scale and the audio
 * pause in a similar way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFakes.h"
#include "AdsFixture.h"
#include "ads/natives/NativeAdsController.h"
#include "ads/natives/NativeLoadingManager.h"
#include "ads/pacing/PauseOnShow.h"
#include "platform/audio/AudioListener.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using Strings = std::vector<std::string>;
using Keys = VelaAds::Keys;

// The advertising object with recording adapters in its network map and a recording in-house
// promotion; a level scene (build index 1) is active unless a test goes back to the first one.
struct NativeTest : test::AdsFixture {
    // Both adapters write into this one list, in the form "AdmobAdsManager:native", so it also
    // shows which network was asked and that no other was.
    Strings calls;
    test::FakeAdapter *admob = nullptr, *max = nullptr;
    test::FakeInHouse* inHouse = nullptr;
    std::unique_ptr<test::TraceCapture> trace;

    test::FakeAdapter* Fake(const char* name) { return test::AddFakeAdapter(ads->transform(), name, &calls); }
    void SetUp() override {
        AdsFixture::SetUp();
        trace = std::make_unique<test::TraceCapture>();
        t->engine().RegisterScene("Splash", [] {});
        t->engine().RegisterScene("Level", [] {});
        BuildLayer(false);
        admob = Fake("AdmobAdsManager");
        max = Fake("AppLovinAdsManager");
        ads->_AdmobAdsManager = Vela::Core::AdNetworkRef(admob);
        ads->_AppLovinAdsManager = Vela::Core::AdNetworkRef(max);
        inHouse = GameObject::Create("InHouse", ads->transform())->AddComponent<test::FakeInHouse>();
        InHouseAds::Use(inHouse, inHouse);
        t->Frames(1);
        ads->_AdmobAdsManager = Vela::Core::AdNetworkRef(admob); // the settings holder's start fills the map
        ads->_AppLovinAdsManager = Vela::Core::AdNetworkRef(max);
        t->engine().LoadScene("Level");
        t->Frames(2);
        // Drops what start-up asked for, so the tests see only the requests of their own
        // placements.
        calls.clear();
    }
    void TearDown() override {
        // The in-house registration points to a component of the engine, so it is withdrawn before
        // the base fixture is torn down. The time scale is global and PauseOnShow changes it,
        // hence the reset to 1.
        InHouseAds::Use(nullptr, nullptr);
        trace.reset();
        Time::setTimeScale(1.0f);
        AdsFixture::TearDown();
    }
    // A persistent object, so that a scene change does not take it away.
    template <class T>
    T* Placement(const char* name) {
        // The component is enabled inside AddComponent, so callers can check its effects as soon
        // as this returns.
        GameObject* go = GameObject::Create(name);
        DontDestroyOnLoad(go);
        return go->AddComponent<T>();
    }
};

TEST_F(NativeTest, NothingInTheFirstSceneOrWithAdvertisementsRemoved) {
    // canShowBefore is the flag's value before the placement opens, which must survive. Starting
    // at true catches a close that clears it, starting at false an opening that sets it.
    struct Case {
        const char* what;
        bool firstScene, adsRemoved, canShowBefore;
    };
    for (const Case c : {Case{"first scene", true, false, false}, Case{"ads removed", false, true, true},
                         Case{"ads removed, no placement before", false, true, false}}) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt(Keys::AdsRemoved, c.adsRemoved ? 1 : 0);
        t->engine().LoadScene(c.firstScene ? "Splash" : "Level");
        t->Frames(1);
        facade->CanShowNativeAd = c.canShowBefore;
        calls.clear();
        auto* placement = Placement<NativeAdsController>("Screen");
        EXPECT_EQ(facade->CanShowNativeAd, c.canShowBefore);
        EXPECT_FALSE(placement->NativeTask.IsRunning());
        if (c.adsRemoved) {
            placement->SetEnabled(false);
            EXPECT_EQ(facade->CanShowNativeAd, c.canShowBefore);
        }
        EXPECT_EQ(calls, Strings{});
        // A placement left open would count as another open one in the next row.
        Object::Destroy(placement->gameObject());
        t->Frames(1);
    }
}

TEST_F(NativeTest, DisablingEndsTheWatchEvenAfterAdvertisementsWereRemoved) {
    auto* placement = Placement<NativeAdsController>("PauseMenu");
    EXPECT_TRUE(facade->CanShowNativeAd);
    EXPECT_EQ(calls, Strings{"AdmobAdsManager:native"});
    ASSERT_TRUE(placement->NativeTask.IsRunning());
    // The switch happens while the placement is open: an early exit on removed advertisements must
    // not skip ending the watch task.
    PlayerPrefs::SetInt(Keys::AdsRemoved, 1);
    placement->SetEnabled(false);
    EXPECT_FALSE(placement->NativeTask.IsRunning());
    EXPECT_TRUE(facade->CanShowNativeAd); // untouched with advertisements removed

    // The same for the loading screen's left slot.
    PlayerPrefs::SetInt(Keys::AdsRemoved, 0);
    auto* loading = Placement<NativeLoadingManager>("LoadingNatives");
    ASSERT_TRUE(loading->LeftNativeTask.IsRunning());
    PlayerPrefs::SetInt(Keys::AdsRemoved, 1);
    loading->SetEnabled(false);
    EXPECT_FALSE(loading->LeftNativeTask.IsRunning());
}

// The death panel closing while the replay's loading screen is up (its scene unloads after the
// loading screen opened): the loading screen keeps wanting its native.
TEST_F(NativeTest, APlacementClosingUnderAnotherLeavesItTheNative) {
    auto* panel = Placement<NativeAdsController>("DeathPanel");
    auto* loading = Placement<NativeLoadingManager>("LoadingNatives");
    ASSERT_TRUE(facade->CanShowNativeAd);
    panel->SetEnabled(false);
    EXPECT_TRUE(facade->CanShowNativeAd);
    EXPECT_EQ(trace->Named("native_placement").back()["why"], "another_open");
    EXPECT_TRUE(loading->LeftNativeTask.IsRunning());
    loading->SetEnabled(false);
    EXPECT_FALSE(facade->CanShowNativeAd) << "the last one closed";
}

TEST_F(NativeTest, TheInHouseNativeGivesWayToALoadedNetworkNative) {
    auto* placement = Placement<NativeAdsController>("DeathPanel");
    t->Seconds(1.0); // the references are found, one per step
    // The fake only holds a flag, so the test raises it by hand; a later false can come only from
    // the watch hiding the native.
    inHouse->showing[InHousePlacement::Native] = true;
    t->Seconds(0.5);
    EXPECT_TRUE(inHouse->IsShowing(InHousePlacement::Native)) << "no network native loaded";
    for (test::FakeAdapter* network : {max, admob}) {
        SCOPED_TRACE(network->className);
        // One network at a time is loaded, which proves that either of them alone is enough.
        max->nativeLoaded = admob->nativeLoaded = false;
        network->nativeLoaded = true;
        inHouse->showing[InHousePlacement::Native] = true;
        // One watch interval plus a frame is enough for the next look, wherever in its cycle the
        // task stands.
        t->Seconds(NativeAdsController::kWatchInterval + t->dt());
        EXPECT_FALSE(inHouse->IsShowing(InHousePlacement::Native));
    }
    placement->SetEnabled(false);
    EXPECT_FALSE(facade->CanShowNativeAd);
    inHouse->showing[InHousePlacement::Native] = true;
    t->Seconds(0.5);
    EXPECT_TRUE(inHouse->IsShowing(InHousePlacement::Native)) << "the watch ends with the placement";
    const auto events = trace->Named("native_placement");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["placement"], "DeathPanel");
    EXPECT_EQ(events[0]["what"], "enabled");
    EXPECT_EQ(events[1]["what"], "disabled");
}

// Walks through two conditions of the right slot: an app without the notice, the notice with an
// empty list, then both. SetIsJsonLoaded(true) gives the notice, and an app added later is still
// picked up within two frames, so the slot keeps looking after an empty answer.
TEST_F(NativeTest, TheLoadingScreensRightSlotWaitsForTheNoticeAndAnApp) {
    auto* loading = Placement<NativeLoadingManager>("LoadingNatives");
    t->Seconds(0.5);
    inHouse->apps[InHousePlacement::LoadingNative] = 1;
    t->Frames(2);
    EXPECT_FALSE(inHouse->IsShowing(InHousePlacement::LoadingNative)) << "before the notice";
    inHouse->apps[InHousePlacement::LoadingNative] = 0;
    VelaConfigLoader::SetIsJsonLoaded(true);
    t->Seconds(0.5);
    EXPECT_FALSE(inHouse->IsShowing(InHousePlacement::LoadingNative)) << "an empty list";
    inHouse->apps[InHousePlacement::LoadingNative] = 1;
    t->Frames(2);
    EXPECT_TRUE(inHouse->IsShowing(InHousePlacement::LoadingNative));
    EXPECT_TRUE(loading->isLoadingNativeLoaded());

    // Hidden with the loading screen, back at once with the next one.
    loading->SetEnabled(false);
    EXPECT_FALSE(inHouse->IsShowing(InHousePlacement::LoadingNative));
    loading->SetEnabled(true);
    EXPECT_TRUE(inHouse->IsShowing(InHousePlacement::LoadingNative));
}

// The notice comes before the component exists, so the component has to look at the stored state
// when it opens and not rely on the event alone.
TEST_F(NativeTest, ALoadingScreenFirstShownAfterTheNoticeStillShowsItsRightSlot) {
    VelaConfigLoader::SetIsJsonLoaded(true);
    inHouse->apps[InHousePlacement::LoadingNative] = 2;
    t->Frames(2);
    auto* loading = Placement<NativeLoadingManager>("LoadingNatives");
    t->Frames(2);
    EXPECT_TRUE(inHouse->IsShowing(InHousePlacement::LoadingNative));
    EXPECT_TRUE(loading->isLoadingNativeLoaded());
}

TEST_F(NativeTest, ALoadingScreenClosedBeforeTheNoticeIgnoresIt) {
    auto* loading = Placement<NativeLoadingManager>("LoadingNatives");
    inHouse->apps[InHousePlacement::LoadingNative] = 1;
    loading->SetEnabled(false);
    VelaConfigLoader::SetIsJsonLoaded(true);
    // Half a second with an app in the list would be ample for an open screen, so a hidden slot
    // here shows that the closed one did not react.
    t->Seconds(0.5);
    EXPECT_FALSE(inHouse->IsShowing(InHousePlacement::LoadingNative));
    EXPECT_FALSE(loading->RightNativeTask.IsRunning());
}

TEST_F(NativeTest, WhenTheRightSlotMayShow) {
    // Each change breaks one condition and leaves the others as they were, so a refusal can only
    // come from that one. The fixture is passed in because some conditions live in its members.
    struct Case {
        const char* what;
        std::function<void(NativeTest&)> change;
    };
    const Case cases[] = {
        {"no configuration address", [](NativeTest&) { AdIds::JsonLink.clear(); }},
        {"no facade", [](NativeTest& f) { Object::Destroy(f.facade); }},
        {"advertisements removed", [](NativeTest&) { PlayerPrefs::SetInt(Keys::AdsRemoved, 1); }},
        {"share P55", [](NativeTest&) { VelaAds::AdsPercentage = VelaAds::Percentage::P55; }},
        {"in-house switched off", [](NativeTest&) { VelaAds::DisableInhouse = VelaAds::Status::Yes; }},
        {"no loading native placement", [](NativeTest& f) { f.inHouse->absent.insert(InHousePlacement::LoadingNative); }},
    };
    auto* loading = Placement<NativeLoadingManager>("LoadingNatives");
    AdIds::JsonLink = "https://config.hideout.invalid/ads.json";
    EXPECT_TRUE(loading->CanShowRightNative());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        t->Frames(1);
        EXPECT_FALSE(loading->CanShowRightNative());
        // Back to the state in which it may show.
        if (!AdsCalling::Instance()) facade = ads->gameObject()->AddComponent<AdsCalling>();
        AdIds::JsonLink = "https://config.hideout.invalid/ads.json";
        PlayerPrefs::SetInt(Keys::AdsRemoved, 0);
        VelaAds::AdsPercentage = VelaAds::Percentage::P100;
        VelaAds::DisableInhouse = VelaAds::Status::No;
        inHouse->absent.clear();
        t->Frames(1);
        // Confirms the reset, so that no row is refused because of the one before it.
        ASSERT_TRUE(loading->CanShowRightNative());
    }
}

TEST_F(NativeTest, PausingScreensGiveBackTheTimeScaleFromBeforeThem) {
    // The scales 0.5 and 0.8 differ from 1, so closing by simply setting 1 fails the check. In the
    // nested rows the second screen opens at the paused scale and must not hand that back: 0.8
    // goes to paused, stays there after the first close and returns to 0.8 after the second.
    struct Case {
        const char* what;
        float before;
        bool secondPause, firstClosesFirst, pauseTwice;
    };
    for (const Case c :
         {Case{"alone at 0.5", 0.5f, false, false, false}, Case{"alone at 1", 1.0f, false, false, false},
          Case{"paused twice", 0.5f, false, false, true}, Case{"nested, inner closes first", 0.8f, true, false, false},
          Case{"nested, outer closes first", 0.8f, true, true, false}}) {
        SCOPED_TRACE(c.what);
        Time::setTimeScale(c.before);
        auto* first = Placement<PauseOnShow>("Prompt");
        EXPECT_FLOAT_EQ(Time::timeScale(), PauseOnShow::kPausedScale);
        EXPECT_TRUE(AudioListener::pause());
        // A repeated pause finds the paused scale already set; storing it as the one to give back
        // would lose the 0.5.
        if (c.pauseTwice) first->PauseApp(true);
        PauseOnShow* second = c.secondPause ? Placement<PauseOnShow>("Other") : nullptr;
        if (second) {
            PauseOnShow* closesFirst = c.firstClosesFirst ? first : second;
            PauseOnShow* closesLast = c.firstClosesFirst ? second : first;
            closesFirst->SetEnabled(false);
            EXPECT_FLOAT_EQ(Time::timeScale(), PauseOnShow::kPausedScale) << "one is still shown";
            EXPECT_TRUE(AudioListener::pause());
            closesLast->SetEnabled(false);
        } else {
            first->SetEnabled(false);
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), c.before);
        EXPECT_FALSE(AudioListener::pause());
        Object::Destroy(first->gameObject());
        if (second) Object::Destroy(second->gameObject());
        t->Frames(1);
    }
}

} // namespace
} // namespace hideout
