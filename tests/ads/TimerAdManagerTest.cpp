/*
 * Runs the timer that shows an interstitial at intervals, with a fake AdMob adapter and simulated
 * time. While counting, tempTime falls towards zero; reaching it starts a cooldown and requests a
 * persistent interstitial through the prompt. The cooldown refuses ordinary interstitials, waits
 * for the advertisement to close and then starts a fresh period. The tests set the timer's fields
 * directly to shorten waits, and SetUp must leave it counting, because most checks measure a
 * departure from that.
 */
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
// order applied, the grace over, and a level active (the timer does not count in the first scene).
struct TimerAdManagerTest : test::AdsFixture {
    test::FakeAdapter* admob = nullptr;
    std::unique_ptr<test::TraceCapture> trace;

    void SetUp() override {
        AdsFixture::SetUp();
        trace = std::make_unique<test::TraceCapture>();
        t->engine().RegisterScene("Splash", [] {});
        t->engine().RegisterScene("Level", [] {});
        BuildLayer(false);
        admob = test::AddFakeAdapter(ads->transform(), "AdmobAdsManager", nullptr);
        // Lets the adapter show an interstitial at once, without a loading step in the tests.
        admob->interstitialReady = true;
        ads->_AdmobAdsManager = Vela::Core::AdNetworkRef(admob);
        // Marks the grace as over; the preference is stored before the first frame runs.
        PlayerPrefs::SetInt(VelaAds::Keys::ShowAds, 1);
        t->Frames(1);
        // Applying an order is what starts the networks; "1" puts AdMob in front.
        ads->SetAdProvider("1");
        t->engine().LoadScene("Level");
        t->Frames(1);
        // Begins a full period now, so time spent in the first scene and in set-up does not
        // matter.
        timer->ResetTimer();
    }
    void TearDown() override {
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
    // Half a second is left, so 0.6 s carries the count past zero and into the cooldown.
    timer->tempTime = 0.5f;
    t->Seconds(0.6);
    ASSERT_TRUE(timer->IsInCoolDown);
    EXPECT_EQ(trace->Count("analytics", "screen", "Timer_Ad"), 1);
    t->Seconds(AdsCalling::kPromptStart + AdsCalling::kPromptSettle + 0.05); // behind the prompt
    EXPECT_EQ(admob->shown, 1);
    // Exactly one decision is traced: the timer's own request, named by kind and caller.
    const auto decisions = trace->Named("ad_decision");
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0]["kind"], "persistent_interstitial");
    EXPECT_EQ(decisions[0]["caller"], "TimerAdManager::TimerRunning");

    // The cooldown refuses ordinary interstitials, and lasts 3.1 s plus the advertisement plus 2 s.
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(trace->Named("ad_decision").back()["gate"], "cooldown");
    EXPECT_EQ(trace->Count("analytics", "screen", "Ad Skipped Due To Timer Ad"), 1);
    // Outlasts the fixed 3.1 s, so from here the open advertisement is what holds the cooldown.
    t->Seconds(4.0);
    EXPECT_TRUE(timer->IsInCoolDown); // the advertisement is still on
    test::FakeAdapter::Closed();
    // The 2 s of CoolDownTime run from the closing: 1.9 s is still inside, and another 0.2 s makes
    // 2.1 s and ends it.
    t->Seconds(1.9);
    EXPECT_TRUE(timer->IsInCoolDown);
    t->Seconds(0.2);
    EXPECT_FALSE(timer->IsInCoolDown);
    // About 0.1 s of the new period may already have been counted, hence the wide tolerance.
    EXPECT_NEAR(timer->tempTime, timer->TimeToEnd, 0.2f); // a fresh period, counting again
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
