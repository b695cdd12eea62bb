/*
 * Sends requests through the calls the screens use and through the facade itself, then checks
 * three records: the decisions in the trace, the calls that reached the recording adapters, and
 * the flags and preferences left behind. `SetUp` builds a layer that is ready to show and then
 * empties the records, so a test starts from its own requests. `Decisions` reads the trace and
 * empties it, so an expectation covers what happened since the previous one. The table tests run
 * `TearDown` and `SetUp` by hand before a row, because settings and preferences would otherwise
 * carry over. The last test takes the plain fixture, to see a facade that has no adapters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsFakes.h"
#include "AdsFixture.h"
#include "ads/AdsManager.h"
#include "platform/services/LinkOpener.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using Status = VelaAds::Status;
using Percentage = VelaAds::Percentage;
using Strings = std::vector<std::string>;
using Keys = VelaAds::Keys;

using AdsFixtureAlone = test::AdsFixture;

// The advertising object with three recording adapters in the network map, a recording in-house
// promotion, the order "1, 2, 3" applied, the grace over and a level scene active.
struct AdsCallingTest : test::AdsFixture {
    // The adapters hold this member's address and append entries such as "AdmobAdsManager:show".
    // `SetUp` empties it last; `TearDown` leaves it alone.
    Strings calls;
    // Set anew by each `SetUp`, so a copy taken before a table row rebuilds the layer must not be
    // used afterwards. This is why the case lambdas receive the fixture instead of capturing a
    // pointer.
    test::FakeAdapter *admob = nullptr, *levelPlay = nullptr, *max = nullptr;
    test::FakeInHouse* inHouse = nullptr;
    std::unique_ptr<test::TraceCapture> trace;

    // `name` also becomes the prefix of each recorded call, so the strings expected in the tables
    // depend on it.
    test::FakeAdapter* Fake(const char* name) { return test::AddFakeAdapter(ads->transform(), name, &calls); }

    void SetUp() override {
        AdsFixture::SetUp();
        trace = std::make_unique<test::TraceCapture>();
        // "Splash" is registered first and is the scene where app-open requests are refused as
        // `first_scene`. "Level" is loaded below so that this gate does not hide the others.
        t->engine().RegisterScene("Splash", [] {});
        t->engine().RegisterScene("Level", [] {});
        BuildLayer(false);
        admob = Fake("AdmobAdsManager");
        levelPlay = Fake("LevelPlayAdsManager");
        max = Fake("AppLovinAdsManager");
        ads->_AdmobAdsManager = Vela::Core::AdNetworkRef(admob);
        ads->_LevelPlayAdsManager = Vela::Core::AdNetworkRef(levelPlay);
        ads->_AppLovinAdsManager = Vela::Core::AdNetworkRef(max);
        inHouse = GameObject::Create("InHouse", ads->transform())->AddComponent<test::FakeInHouse>();
        InHouseAds::Use(inHouse, inHouse);
        PlayerPrefs::DeleteAll(); // cases of a table share the fixture's folder
        // A stored 1 means the grace is over. The grace cases write 0 again and choose their own
        // `AdsMissCount`.
        PlayerPrefs::SetInt(Keys::ShowAds, 1);
        t->Frames(1);
        // The tables rely on this order: with all three networks ready, an ordinary request shows
        // AdMob.
        ads->SetAdProvider("123");
        t->engine().LoadScene("Level");
        t->Frames(2);
        // Drops whatever the setup itself recorded, so the exact comparisons in the tests need not
        // allow for it.
        calls.clear();
        trace->events.clear();
    }
    void TearDown() override {
        // Withdraws the fake before the base class destroys the engine, since the registration
        // holds plain pointers to a component living in it.
        InHouseAds::Use(nullptr, nullptr);
        trace.reset();
        AdsFixture::TearDown();
    }

    // "kind gate result network" of each decision since the last call, networks shortened to a letter.
    Strings Decisions() {
        Strings out;
        for (const auto& d : trace->Named("ad_decision")) {
            // A decision made before a network was chosen carries a null network, which is written
            // as "-".
            const std::string name = d["network"].is_null() ? "" : d["network"].get<std::string>();
            // The prefix test comes first because AppLovin and AdMob share an initial: a name
            // starting with "AppLovin" gives "M", while AdMob keeps "A" and LevelPlay gives "L".
            const std::string net = name.empty() ? "-" : name.rfind("AppLovin", 0) == 0 ? "M" : name.substr(0, 1);
            out.push_back(d["kind"].get<std::string>() + " " + d["gate"].get<std::string>() + " " +
                          d["result"].get<std::string>() + " " + net);
        }
        // Empties the whole trace, not just the decisions. A test that also counts other events,
        // such as `link_opened`, must count them before calling this.
        trace->events.clear();
        return out;
    }
};

// Each case sets the layer up, makes its interstitial requests through the screens' call and
// expects one decision per request, in order.
TEST_F(AdsCallingTest, InterstitialGatesInOrder) {
    struct Case {
        const char* name;
        std::function<void(AdsCallingTest&)> setup;
        int requests;
        Strings decisions;
        // Counts AdMob's shows alone; the cases that expect a show make just that network ready.
        int shown;
        std::function<void(AdsCallingTest&)> after;
    };
    const std::vector<Case> cases = {
        {"a cooldown skip consumes neither the grace nor the share",
         [](AdsCallingTest& f) {
             // The cooldown is combined with an open grace and a 50% share, so the result shows
             // which gate is asked first. If the grace came first, two requests would use up both
             // misses.
             f.timer->IsInCoolDown = true;
             PlayerPrefs::SetInt(Keys::ShowAds, 0);
             VelaAds::AdsMissCount = 2;
             VelaAds::AdsPercentage = Percentage::P50;
         },
         2,
         {"interstitial cooldown skipped -", "interstitial cooldown skipped -"},
         0,
         [](AdsCallingTest&) {
             EXPECT_EQ(VelaAds::AdsMissCount, 2);
             EXPECT_EQ(PlayerPrefs::GetInt(Keys::ShowAds, 0), 0);
             // The share is worked out from this counter, so a skipped request that advanced it
             // would shift which later requests show.
             EXPECT_EQ(AdsCalling::callCount, 0);
         }},
        {"advertisements removed, for good",
         [](AdsCallingTest& f) { f.facade->RemoveAds(); },
         1,
         {"interstitial ads_removed skipped -"},
         0,
         [](AdsCallingTest& f) {
             // Reading the file again replaces the values in memory, so the check passes only if
             // the removal was written to disk.
             PlayerPrefs::Load(f.dir / "prefs.json"); // what the next run reads
             EXPECT_TRUE(f.facade->NoAdsPurchased());
         }},
        {"switched off by the configuration",
         [](AdsCallingTest&) { VelaAds::DisableAds = Status::Yes; },
         1,
         {"interstitial ads_removed skipped -"},
         0,
         nullptr},
        {"P50 over four requests shows the first and the third",
         [](AdsCallingTest& f) {
             // The advertisement is not closed between the four requests, so the skips on the
             // second and fourth come from the share and not from one still playing.
             VelaAds::AdsPercentage = Percentage::P50;
             f.admob->interstitialReady = true;
         },
         4,
         {"interstitial order shown A", "interstitial share skipped -", "interstitial order shown A",
          "interstitial share skipped -"},
         2,
         nullptr},
        {"a grace of two misses, then Show_Ads is set and the third shows",
         [](AdsCallingTest& f) {
             PlayerPrefs::SetInt(Keys::ShowAds, 0);
             // Two misses cover the first two requests. The third finds none left and shows,
             // leaving the count at 0 and the preference at 1.
             VelaAds::AdsMissCount = 2;
             f.admob->interstitialReady = true;
         },
         3,
         {"interstitial grace skipped -", "interstitial grace skipped -", "interstitial order shown A"},
         1,
         [](AdsCallingTest&) {
             EXPECT_EQ(PlayerPrefs::GetInt(Keys::ShowAds, 0), 1);
             EXPECT_EQ(VelaAds::AdsMissCount, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run `SetUp` once and will run `TearDown` after the loop,
        // so this order keeps the two paired, also for the first and last rows.
        TearDown();
        SetUp();
        c.setup(*this);
        for (int i = 0; i < c.requests; ++i) AdsManager::Interstitial_Ad();
        EXPECT_EQ(Decisions(), c.decisions);
        EXPECT_EQ(admob->shown, c.shown);
        if (c.after) c.after(*this);
    }
}

TEST_F(AdsCallingTest, NoNetworkOrderYetRefusesEveryInterstitial) {
    // AdMob is ready, so the refusals below come from the empty first entry and not from a lack of
    // advertisements.
    facade->FirstAdNetwork = {};
    admob->interstitialReady = true;
    AdsManager::Interstitial_Ad();
    facade->ShowAppOpenAd();
    // No time is stepped before the decisions are read, so this refusal has to be made within the
    // call.
    facade->PersistentShowAds(3, false, true, "TimerAdManager::TimerRunning"); // the timer's, too
    EXPECT_EQ(Decisions(), (Strings{"interstitial no_order skipped -", "app_open no_order skipped -",
                                    "persistent_interstitial no_order skipped -"}));
    EXPECT_EQ(admob->shown, 0);
}

TEST_F(AdsCallingTest, RegionRulesAndTheNetworkOrder) {
    struct Case {
        const char* name;
        std::function<void(AdsCallingTest&)> setup;
        std::function<void(AdsCallingTest&)> request;
        // The three lists separate what was decided, what the networks were asked to do, and what
        // the in-house promotion showed. A row can therefore tell a load from a show.
        Strings decisions;
        Strings calls;
        Strings inHouse;
    };
    // With all three ready, the network that shows is picked by the rule under test and not by
    // availability.
    auto allReady = [](AdsCallingTest& f) {
        f.admob->interstitialReady = f.levelPlay->interstitialReady = f.max->interstitialReady = true;
    };
    auto ask = [](AdsCallingTest&) { AdsManager::Interstitial_Ad(); };
    // Showing and loading follow different orders: AdMob is the first to show, but loads go to
    // LevelPlay, AppLovin, then AdMob. When a later network in the order can show, the ones passed
    // over are not asked to load.
    const std::vector<Case> cases = {
        {"IsChina: only LevelPlay, even with AdMob ready",
         [&](AdsCallingTest& f) {
             allReady(f);
             PlayerPrefs::SetInt(Keys::IsChina, 1);
         },
         ask,
         {"interstitial china shown L"},
         {"LevelPlayAdsManager:show"},
         {}},
        {"IsChina with LevelPlay not ready: LevelPlay loads and the in-house advertisement stands in",
         [](AdsCallingTest& f) {
             // AdMob being ready proves that the China rule does not fall back to another network.
             // The decision still names LevelPlay, the one that was tried.
             f.admob->interstitialReady = true;
             PlayerPrefs::SetInt(Keys::IsChina, 1);
         },
         ask,
         {"interstitial in_house in_house L"},
         {"LevelPlayAdsManager:load"},
         {"InHouseAd"}},
        {"IsRussia with AppLovin allowed: MAX first",
         [&](AdsCallingTest& f) {
             allReady(f);
             PlayerPrefs::SetInt(Keys::IsRussia, 1);
         },
         ask,
         {"interstitial russia shown M"},
         {"AppLovinAdsManager:show"},
         {}},
        {"IsRussia with AppLovin off: the normal order",
         [&](AdsCallingTest& f) {
             allReady(f);
             PlayerPrefs::SetInt(Keys::IsRussia, 1);
             // MAX stays ready here, so it is this switch that takes the Russia rule out and lets
             // AdMob show.
             VelaAds::DisableApplovin = Status::Yes;
         },
         ask,
         {"interstitial order shown A"},
         {"AdmobAdsManager:show"},
         {}},
        {"a forced order lasts one request",
         allReady,
         [](AdsCallingTest& f) {
             // All networks are ready: the forced request goes to LevelPlay, and the plain one
             // after it returns to AdMob.
             f.facade->InterstitialAds(true);
             AdsManager::Interstitial_Ad();
         },
         {"interstitial forced_order shown L", "interstitial order shown A"},
         {"LevelPlayAdsManager:show", "AdmobAdsManager:show"},
         {}},
        {"the order skips networks with nothing ready",
         [](AdsCallingTest& f) { f.max->interstitialReady = true; },
         ask,
         {"interstitial order shown M"},
         {"AppLovinAdsManager:show"},
         {}},
        {"none ready: loads in the fixed order, then the in-house advertisement",
         [](AdsCallingTest&) {},
         ask,
         {"interstitial in_house in_house -"},
         {"LevelPlayAdsManager:load", "AppLovinAdsManager:load", "AdmobAdsManager:load"},
         {"InHouseAd"}},
        {"none ready and in-house off: nothing",
         [](AdsCallingTest&) { VelaAds::DisableInhouse = Status::Yes; },
         ask,
         {"interstitial in_house_off no_fill -"},
         {"LevelPlayAdsManager:load", "AppLovinAdsManager:load", "AdmobAdsManager:load"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setup(*this);
        c.request(*this);
        Strings decisions = Decisions();
        EXPECT_EQ(decisions, c.decisions);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(inHouse->shown, c.inHouse);
    }
}

// Without a show the attempt gives the timer and app-open advertisements back; a network that
// shows keeps them until its advertisement closes.
TEST_F(AdsCallingTest, AnAttemptWithoutAShowRestoresTheTimerAndAppOpen) {
    // Nothing is ready and the in-house promotion is off, so the attempt ends without a show.
    VelaAds::DisableInhouse = Status::Yes;
    AdsManager::Interstitial_Ad();
    EXPECT_FALSE(timer->IsAdPlaying);
    EXPECT_TRUE(facade->CanShowAppOpen);

    InHouseAds::Use(nullptr, nullptr); // the default promotion shows nothing
    VelaAds::DisableInhouse = Status::No;
    AdsManager::Interstitial_Ad();
    EXPECT_FALSE(timer->IsAdPlaying);
    EXPECT_TRUE(facade->CanShowAppOpen);
    EXPECT_EQ(Decisions().back(), "interstitial in_house no_fill -");

    admob->interstitialReady = true;
    // Moves the timer to another value first; otherwise the comparison with `TimeToEnd` could pass
    // without a reset.
    timer->tempTime = 5;
    AdsManager::Interstitial_Ad();
    EXPECT_TRUE(timer->IsAdPlaying);
    EXPECT_FALSE(facade->CanShowAppOpen);
    EXPECT_FLOAT_EQ(timer->tempTime, timer->TimeToEnd); // the period counts from the attempt
    // The fake's show only records the call. Both flags stay held until this stands in for the
    // adapter's closing step.
    test::FakeAdapter::Closed();
    EXPECT_FALSE(timer->IsAdPlaying);
}

TEST_F(AdsCallingTest, AppOpenOnResume) {
    // AdMob leads the normal order, so a LevelPlay show can only come from the forced order that
    // app-open requests use.
    admob->interstitialReady = levelPlay->interstitialReady = true;
    auto resume = [&] {
        t->engine().SetApplicationPaused(true);
        t->engine().SetApplicationPaused(false);
    };
    // Two resumes within 0.25 s: one attempt, with LevelPlay first.
    resume();
    t->Seconds(0.1);
    resume();
    // The attempt runs some time after the resume, so the clock has to move before the decisions
    // are read.
    t->Seconds(0.5);
    EXPECT_EQ(Decisions(), (Strings{"app_open forced_order shown L"}));
    // Gives `CanShowAppOpen` back after the show, so the next refusal is due to the link alone.
    test::FakeAdapter::Closed();

    // Refused for 3 s after the latest link.
    facade->OpenLink("https://store.hideout.invalid/a");
    t->Seconds(2.0);
    // The second link restarts the 3 s. The resume below comes 4 s after the first link but 2 s
    // after this one, and is refused.
    facade->OpenLink("https://store.hideout.invalid/b");
    t->Seconds(2.0);
    resume();
    t->Seconds(0.5);
    EXPECT_EQ(Decisions(), (Strings{"app_open app_open_restricted skipped -"}));
    // With the 0.5 s just waited, the next resume comes 3.5 s after the second link, past the
    // restriction.
    t->Seconds(1.0);
    resume();
    t->Seconds(0.5);
    EXPECT_EQ(Decisions(), (Strings{"app_open forced_order shown L"}));
    test::FakeAdapter::Closed();

    // P55 after the grace, an in-house advertisement on screen, and the first scene.
    VelaAds::AdsPercentage = Percentage::P55;
    facade->ShowAppOpenAd();
    // Opens the share gate, so that the following requests reach the gates behind it.
    VelaAds::AdsPercentage = Percentage::P100;
    inHouse->showing[InHousePlacement::InHouseAd] = true;
    facade->ShowAppOpenAd();
    // Cleared before the scene changes, or the in-house advertisement could be the reason for the
    // next refusal.
    inHouse->showing.clear();
    t->engine().LoadScene("Splash");
    t->Frames(2);
    facade->ShowAppOpenAd();
    EXPECT_EQ(Decisions(),
              (Strings{"app_open share skipped -", "app_open in_house_showing skipped -", "app_open first_scene skipped -"}));
}

TEST_F(AdsCallingTest, AppOpenDuringTheGrace) {
    admob->interstitialReady = true;
    PlayerPrefs::SetInt(Keys::ShowAds, 0);
    // One miss: the first request uses it up and the second shows. LevelPlay has nothing ready, so
    // the forced order moves on to AdMob.
    VelaAds::AdsMissCount = 1;
    facade->ShowAppOpenAd();
    facade->ShowAppOpenAd();
    EXPECT_EQ(Decisions(), (Strings{"app_open grace skipped -", "app_open forced_order shown A"}));
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::ShowAds, 0), 1);
}

TEST_F(AdsCallingTest, RewardedVideos) {
    int first = 0, second = 0;
    // No video: the reward at once, exactly once; a request without a callback calls nothing.
    AdsManager::Rewarded_Ad([&] { ++first; });
    EXPECT_EQ(first, 1);
    AdsManager::Rewarded_Ad(nullptr);
    EXPECT_EQ(first, 1);
    // Both requests are decided alike, with or without a callback; the callback matters only when
    // the reward is handed out.
    EXPECT_EQ(Decisions(), (Strings{"rewarded no_video granted L", "rewarded no_video granted L"}));
    // The in-house advertisement appears along with the granted reward, also for the request
    // without a callback.
    EXPECT_EQ(inHouse->shown, (Strings{"InHouseAd", "InHouseAd"}));

    // A replaced callback is never called; a reward arriving after the close is granted once.
    first = 0;
    levelPlay->rewardedReady = true;
    AdsManager::Rewarded_Ad([&] { ++first; });
    AdsManager::Rewarded_Ad([&] { ++second; });
    EXPECT_EQ(levelPlay->rewardedShown, 2);
    test::FakeAdapter::Closed();
    // The first claim pays the callback that replaced the earlier one, and the second finds
    // nothing left to pay. That leaves `first` at 0 and `second` at 1.
    facade->ClaimReward();
    facade->ClaimReward();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Decisions(), (Strings{"rewarded video shown L", "rewarded video shown L"}));

    // Rewarded videos ignore the removal of advertisements.
    VelaAds::DisableAds = Status::Yes;
    AdsManager::Rewarded_Ad([&] { ++second; });
    EXPECT_EQ(levelPlay->rewardedShown, 3);
}

TEST_F(AdsCallingTest, StoppingAndResumingTime) {
    struct Case {
        float before;
        // Stands for other code setting the time scale to 1 while the game is stopped. Resuming
        // must then keep 1 and not bring back the saved 0.8.
        bool setOneBetween;
        // A second stop sees a scale of 0. Saving that would lose the 0.8 and leave the game
        // stopped after resuming.
        bool stopTwice;
        float after;
    };
    for (const Case& c : {Case{1.0f, false, false, 1.0f}, Case{0.8f, false, false, 0.8f}, Case{0.8f, true, false, 1.0f},
                          Case{0.8f, false, true, 0.8f}}) {
        SCOPED_TRACE(testing::Message() << c.before << (c.setOneBetween ? " set 1" : "") << (c.stopTwice ? " twice" : ""));
        Time::setTimeScale(c.before);
        facade->StopTheTime();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        if (c.stopTwice) facade->StopTheTime();
        if (c.setOneBetween) Time::setTimeScale(1.0f);
        facade->ResumeTheTime();
        EXPECT_FLOAT_EQ(Time::timeScale(), c.after);
    }
}

TEST_F(AdsCallingTest, PersistentInterstitials) {
    admob->interstitialReady = true;
    // Under P55 the first request is skipped, whereas P50 shows its first. The plain call below
    // therefore shows nothing although AdMob is ready.
    VelaAds::AdsPercentage = Percentage::P55;
    AdsManager::Persistent_Interstitial_Ad();
    EXPECT_EQ(admob->shown, 0);
    // Behind the prompt (waits in real time, so a stopped game does not hold it), forced past P55,
    // and one run at a time.
    Time::setTimeScale(0.0001f);
    facade->PersistentShowAds(3, true, true, "test");
    // Refused while the run above is still waiting behind its prompt. This refusal comes before
    // the show in the trace, because the first run is decided only after the wait.
    facade->PersistentShowAds(3, true, true, "test");
    // Lasts as long as both prompt waits, plus 0.1 s so that frame steps cannot leave the show
    // just short.
    t->Seconds(AdsCalling::kPromptStart + AdsCalling::kPromptSettle + 0.1);
    EXPECT_EQ(admob->shown, 1);
    EXPECT_EQ(Decisions(),
              (Strings{"persistent_interstitial share skipped -", "persistent_interstitial persistent_running skipped -",
                       "persistent_interstitial order shown A"}));
    Time::setTimeScale(1.0f);
}

TEST_F(AdsCallingTest, BannersAndNatives) {
    AdsCalling::Instance()->ShowBanner("test");
    // The request before this line is refused because the banner tutorial is not yet marked as
    // done.
    PlayerPrefs::SetInt(Keys::BannerTutorial, 1);
    VelaAds::Banner = VelaAds::BannerType::SingleBanner;
    facade->ShowBanner("test");
    // The provider setting alone moves the banner from AdMob to AppLovin; the network order plays
    // no part.
    VelaAds::BannerAdProvider = VelaAds::Provider::Max;
    facade->ShowBanner("test");
    facade->isBannerHiddenFromAd = true;
    facade->ShowBanner("test");
    facade->ShowNativeBanner("test");
    // The native request before this line is refused for want of a placement, and the same request
    // after it goes to AdMob.
    facade->CanShowNativeAd = true;
    facade->ShowNativeBanner("test");
    EXPECT_EQ(Decisions(), (Strings{"banner banner_tutorial skipped -", "banner banner_network requested A",
                                    "banner banner_network requested M", "banner banner_hidden skipped -",
                                    "native no_placement skipped -", "native native_network requested A"}));
    // Three entries for six requests: a skipped one does not reach an adapter.
    EXPECT_EQ(calls, (Strings{"AdmobAdsManager:banner", "AppLovinAdsManager:banner", "AdmobAdsManager:native"}));

    // "Disable_Ads" set to yes hides everything at once.
    inHouse->showing[InHousePlacement::InHouseBannerOne] = true;
    VelaAds::SetAdsStatus("Yes");
    EXPECT_FALSE(inHouse->IsShowing(InHousePlacement::InHouseBannerOne));
}

TEST_F(AdsCallingTest, LinksGoToTheStoreThroughTheOpener) {
    ServiceSettings settings = ServiceSettings::Current();
    settings.storeWebUrl = "https://store.hideout.invalid";
    settings.applicationId = "com.hideoutgames.hideout";
    ServiceSettings::SetCurrent(settings);
    // Holds spaces and an ampersand on purpose. Unescaped, the "&" would end the `id` value and
    // start another query parameter, so the link must carry "%20" and "%26".
    AdIds::StoreID = "58 & more";
    AdsManager::Rate_Us();
    EXPECT_EQ(LinkOpener::LastOpened(), "https://store.hideout.invalid/store/apps/details?id=com.hideoutgames.hideout");
    AdsManager::MoreGames();
    EXPECT_EQ(LinkOpener::LastOpened(), "https://store.hideout.invalid/store/apps/dev?id=58%20%26%20more");
    EXPECT_EQ(trace->Count("link_opened"), 2);
    // An opened link holds app-open advertisements back, so that returning from the store does not
    // bring one up.
    EXPECT_FALSE(facade->CanShowAppOpen);

    // Only https and store addresses; nothing else is opened, and app-open stays allowed.
    const std::string lastGood = LinkOpener::LastOpened();
    // Ends the restriction left by the links above and sets the flag by hand. From here on, a
    // false flag would mean that a refused address had started a new restriction.
    facade->StopTask(facade->RestrictAppOpenTask);
    facade->CanShowAppOpen = true;
    for (const char* bad : {"http://example.invalid/", "file:///etc/passwd", "javascript:alert(1)", "https://a.invalid/x y",
                            "https://user@a.invalid/", "market://details?id=x;$(reboot)\n", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(facade->OpenLink(bad));
    }
    EXPECT_TRUE(facade->CanShowAppOpen);
    EXPECT_EQ(LinkOpener::LastOpened(), lastGood);
    // The same scheme was refused above with a query holding shell characters and a line break, so
    // the whole address is judged and not just its scheme.
    EXPECT_TRUE(facade->OpenLink("market://details?id=com.hideoutgames.hideout"));
    // Two links from before plus this one; the refused addresses add no event. The count relies on
    // `Decisions` not being called in this test.
    EXPECT_EQ(trace->Count("link_opened"), 3);
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

// A facade without its adapters, timer or in-house promotion skips each call that needs one, with a
// log line, and still decides every request.
TEST_F(AdsFixtureAlone, MissingPartsSkipWithALogLine) {
    Log::Capture log;
    // `BuildLayer` is not used, so this object carries the facade and nothing else: no settings
    // component, adapters or timer.
    GameObject* go = GameObject::Create("AdsCalling");
    AdsCalling* lone = go->AddComponent<AdsCalling>();
    t->Frames(1);
    test::TraceCapture trace;
    // Makes LevelPlay the one network the interstitial may use, so its absence is what the first
    // log line reports.
    PlayerPrefs::SetInt(VelaAds::Keys::IsChina, 1);
    lone->InterstitialAds(false);
    lone->ShowRewardedAds([] {});
    lone->ShowBannerLeft();
    EXPECT_TRUE(log.Contains("[Vela Ads] AdsCalling.InterstitialAds: no LevelPlayAdsManager; skipped"));
    EXPECT_TRUE(log.Contains("[Vela Ads] AdsCalling.TimerAdPause: no TimerAdManager; skipped"));
    EXPECT_TRUE(log.Contains("[Vela Ads] AdsCalling.RewardedAds: no LevelPlayAdsManager; skipped"));
    // The three calls leave two decisions in the trace.
    EXPECT_EQ(trace.Count("ad_decision"), 2);
    // The attempt gives app-open back even though there is no timer to restore with it.
    EXPECT_TRUE(lone->CanShowAppOpen);

    Object::Destroy(go);
    // Lets the destruction take effect, so that the static call below finds no facade and has to
    // log the skip.
    t->Frames(1);
    AdsManager::Interstitial_Ad();
    EXPECT_TRUE(log.Contains("AdsManager: no advertisement facade; interstitial skipped"));
}

} // namespace
} // namespace hideout
