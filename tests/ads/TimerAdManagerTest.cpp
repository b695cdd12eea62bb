#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsFakes.h"
#include "AdsFixture.h"
#include "ads/AdsManager.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using Percentage = VelaAds::Percentage;

// The advertising object with a recording AdMob adapter that has an interstitial ready, the
// game's ad-loading prompt, a recording in-house promotion, the order applied, the grace over,
// and a level active (the timer does not count in the first scene).
struct TimerAdManagerTest : test::AdsFixture {
    test::FakeAdapter* admob = nullptr;
    test::FakeInHouse* inHouse = nullptr;
    std::unique_ptr<test::TraceCapture> trace;

    void SetUp() override {
        AdsFixture::SetUp();
        trace = std::make_unique<test::TraceCapture>();
        t->engine().RegisterScene("Splash", [] {});
        t->engine().RegisterScene("Level", [] {});
        test::BuildPrompt();
        BuildLayer(false);
        admob = test::AddFakeAdapter(ads->transform(), "AdmobAdsManager", nullptr);
        admob->interstitialReady = true;
        ads->_AdmobAdsManager = Vela::Core::AdNetworkRef(admob);
        inHouse = GameObject::Create("InHouse", ads->transform())->AddComponent<test::FakeInHouse>();
        InHouseAds::Use(inHouse, inHouse);
        PlayerPrefs::SetInt(VelaAds::Keys::ShowAds, 1);
        t->Frames(1);
        ads->SetAdProvider("1");
        t->engine().LoadScene("Level");
        t->Frames(1);
        timer->ResetTimer();
    }
    void TearDown() override {
        InHouseAds::Use(nullptr, nullptr);
        trace.reset();
        AdsFixture::TearDown();
    }
    // Game seconds the timer counted over one real second.
    float CountedOverOneSecond() {
        const float before = timer->tempTime;
        t->Seconds(1.0);
        return before - timer->tempTime;
    }
};

TEST_F(TimerAdManagerTest, CountsOnlyWhileItShould) {
    struct Case {
        const char* name;
        std::function<void(TimerAdManagerTest&)> set, undo;
        bool counts;
    };
    // Rows are pairs of a change and its undo, and the first row changes nothing, to prove the
    // timer runs at all. The P55 row goes through the text setter, which raises an event the timer
    // hears, but its undo writes the timer's own copy, because setting "100" raises no such event.
    const std::vector<Case> cases = {
        {"playing", [](auto&) {}, [](auto&) {}, true},
        {"focus lost", [](auto& f) { f.t->engine().SetApplicationFocused(false); },
         [](auto& f) { f.t->engine().SetApplicationFocused(true); }, false},
        {"time scale 0", [](auto&) { Time::setTimeScale(0); }, [](auto&) { Time::setTimeScale(1); }, false},
        {"P55 applied", [](auto&) { VelaAds::SetAdsPercentage("55"); },
         [](auto& f) { f.timer->adsPercentage = Percentage::P100; }, false},
        {"an advertisement playing", [](auto& f) { f.timer->IsAdPlaying = true; }, [](auto& f) { f.timer->IsAdPlaying = false; },
         false},
        {"advertisements removed", [](auto&) { VelaAds::DisableAds = VelaAds::Status::Yes; },
         [](auto&) { VelaAds::DisableAds = VelaAds::Status::No; }, false},
        {"stopped", [](auto& f) { f.timer->StopTimer(); }, [](auto& f) { f.timer->ResumeTimer(); }, false},
        {"the first scene",
         [](auto& f) {
             f.t->engine().LoadScene("Splash");
             f.t->Frames(1);
         },
         [](auto& f) {
             f.t->engine().LoadScene("Level");
             f.t->Frames(1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*this);
        const float counted = CountedOverOneSecond();
        // Undone before the result is checked, so the next row starts from a counting timer.
        c.undo(*this);
        // A running timer adds up many frame steps and gets a small tolerance. A held one must not
        // move at all, so it is compared with exactly zero.
        if (c.counts)
            EXPECT_NEAR(counted, 1.0f, 1e-3f);
        else
            EXPECT_EQ(counted, 0.0f);
    }
}

TEST_F(TimerAdManagerTest, FiresAPersistentInterstitialThenCoolsDown) {
    timer->CoolDownTime = 2;
    timer->tempTime = 0.5f;
    t->Seconds(0.6);
    ASSERT_TRUE(timer->IsInCoolDown);
    EXPECT_EQ(trace->Count("analytics", "screen", "Timer_Ad"), 1);
    // Behind the prompt, whose countdown outlasts the cooldown's first wait: the cooldown holds.
    const double prompt = AdLoadingPrompt::CountdownSeconds(3) + AdsCalling::kPromptSettle;
    t->Seconds(prompt - 0.2);
    EXPECT_EQ(admob->shown, 0);
    EXPECT_TRUE(timer->IsInCoolDown);
    t->Seconds(0.3);
    EXPECT_EQ(admob->shown, 1);
    const auto decisions = trace->Named("ad_decision");
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0]["kind"], "persistent_interstitial");
    EXPECT_EQ(decisions[0]["caller"], "TimerAdManager::TimerRunning");

    // The cooldown refuses ordinary interstitials until 2 s after the advertisement closed.
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(trace->Named("ad_decision").back()["gate"], "cooldown");
    EXPECT_EQ(trace->Count("analytics", "screen", "Ad Skipped Due To Timer Ad"), 1);
    t->Seconds(4.0);
    EXPECT_TRUE(timer->IsInCoolDown); // the advertisement is still on
    test::FakeAdapter::Closed();
    t->Seconds(0.4);
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(trace->Named("ad_decision").back()["gate"], "cooldown");
    t->Seconds(1.5);
    EXPECT_TRUE(timer->IsInCoolDown);
    t->Seconds(0.2);
    EXPECT_FALSE(timer->IsInCoolDown);
    EXPECT_EQ(admob->shown, 1);
    EXPECT_NEAR(timer->tempTime, timer->TimeToEnd, 0.2f); // a fresh period, counting again
}

// Every interstitial that comes up, a network's or the in-house one standing in, starts the
// cooldown; it ends CoolDownTime after the advertisement closed.
TEST_F(TimerAdManagerTest, TheCooldownRunsFromTheCloseOfAnyInterstitial) {
    struct Case {
        const char* name;
        bool networkReady; // else the in-house advertisement stands in
        const char* result;
    };
    const Case cases[] = {{"a network's", true, "shown"}, {"the in-house one", false, "in_house"}};
    timer->CoolDownTime = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admob->interstitialReady = c.networkReady;
        AdsManager::Interstitial_Ad();
        EXPECT_EQ(trace->Named("ad_decision").back()["result"], c.result);
        EXPECT_TRUE(timer->IsInCoolDown);
        t->Seconds(5.0); // still on screen
        AdsManager::Interstitial_Ad();
        EXPECT_EQ(trace->Named("ad_decision").back()["gate"], "cooldown");
        if (c.networkReady)
            test::FakeAdapter::Closed();
        else
            inHouse->HideInHouseAd(InHousePlacement::InHouseAd);
        t->Seconds(1.9);
        EXPECT_TRUE(timer->IsInCoolDown);
        t->Seconds(0.2);
        EXPECT_FALSE(timer->IsInCoolDown);
    }
}

TEST_F(TimerAdManagerTest, PeriodFromTheConfiguration) {
    // The first number is the period and takes effect at once in tempTime; the second is the
    // cooldown length.
    timer->getTimeFromJson(30, 12);
    EXPECT_FLOAT_EQ(timer->tempTime, 30);
    EXPECT_FLOAT_EQ(timer->CoolDownTime, 12);
    EXPECT_FALSE(timer->Stop);
    // "TimeInSec" 0 switches the timer off and leaves the cooldown as it was.
    timer->getTimeFromJson(0, 5);
    EXPECT_TRUE(timer->Stop);
    EXPECT_FLOAT_EQ(timer->CoolDownTime, 12);
    EXPECT_EQ(CountedOverOneSecond(), 0.0f);

    timer->TimeToEnd = 70;
    VelaAds::AdsPercentage = Percentage::P55;
    timer->ResetTimer();
    // With the P55 share the period is five times as long: 5 x 70 = 350 s. ResetTimer works this
    // out from the share in force when it is called.
    EXPECT_FLOAT_EQ(timer->tempTime, 350);
    VelaAds::AdsPercentage = Percentage::P100;
    timer->ResetTimer();
    EXPECT_FLOAT_EQ(timer->tempTime, 70);

    // A cooldown stopped by force ends at once, without a new period.
    timer->tempTime = 3;
    timer->IsInCoolDown = true;
    timer->CheckForCoolDown();
    timer->ForceStopCoolDown();
    EXPECT_FALSE(timer->IsInCoolDown);
    // An ordinary end would have refilled the count from TimeToEnd, which is 70 here. Finding 3
    // shows that the count was left as it stood.
    EXPECT_FLOAT_EQ(timer->tempTime, 3);
}

} // namespace
} // namespace hideout
