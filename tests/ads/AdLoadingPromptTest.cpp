/*
 * Drives the loading prompt on a hand-stepped engine, first directly through `ShowPanel`, then
 * through the facade's two calls that put it in front of an interstitial. The direct tests read
 * the countdown text, the fade, the time scale and the `ad_prompt` trace. The facade tests check
 * that the recording adapter's `shown` count stays at 0 until the wait is over and then becomes 1.
 * All of them share the global time scale, which showing the panel changes and hiding it puts
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFakes.h"
#include "AdsFixture.h"
#include "ads/pacing/AdLoadingPrompt.h"
#include "ads/pacing/PauseOnShow.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

// A prompt like the game's: a pausing panel with its fading group and the countdown text, hidden;
// the advertising object with a recording AdMob adapter first in the order, the grace over.
struct PromptTest : test::AdsFixture {
    AdLoadingPrompt* prompt = nullptr;
    CanvasGroup* element = nullptr;
    Text* text = nullptr;
    test::FakeAdapter* admob = nullptr;
    std::unique_ptr<test::TraceCapture> trace;

    void SetUp() override {
        AdsFixture::SetUp();
        trace = std::make_unique<test::TraceCapture>();
        t->engine().RegisterScene("Splash", [] {});
        t->engine().RegisterScene("Level", [] {});
        hideout::Canvas* canvas = UiFactory::Canvas("PromptCanvas", 31000);
        // The tests run after `LoadScene("Level")`; without this the prompt would be destroyed
        // together with the scene it was built in.
        DontDestroyOnLoad(canvas->gameObject());
        prompt = canvas->gameObject()->AddComponent<AdLoadingPrompt>();
        RectTransform* panel = UiFactory::Node(canvas->transform(), "Panel");
        element = panel->gameObject()->AddComponent<CanvasGroup>();
        panel->gameObject()->AddComponent<PauseOnShow>();
        text = UiFactory::Label(panel->transform(), "Count", "");
        prompt->Panel = panel->gameObject();
        prompt->LoadingElement = element;
        prompt->countdownText = text;
        // Hidden only once everything is wired, so that a test's first showing is a real change
        // from inactive to active.
        panel->gameObject()->SetActive(false);

        BuildLayer(false);
        // Every network slot gets its own fake; `admob` keeps the first one, which is the one the
        // tests make ready and count.
        for (auto* ref : {&ads->_AdmobAdsManager, &ads->_LevelPlayAdsManager, &ads->_AppLovinAdsManager}) {
            auto* fake = test::AddFakeAdapter(ads->transform(), "Fake", nullptr);
            *ref = Vela::Core::AdNetworkRef(fake);
            if (!admob) admob = fake;
        }
        PlayerPrefs::SetInt(VelaAds::Keys::ShowAds, 1);
        t->Frames(1);
        // Assigned again after the frame has run, so the slot holds the recording fake whatever
        // that frame put there.
        ads->_AdmobAdsManager = Vela::Core::AdNetworkRef(admob);
        ads->SetAdProvider("123");
        t->engine().LoadScene("Level");
        t->Frames(2);
    }
    void TearDown() override {
        trace.reset();
        // The time scale is global and tests leave it at 0 or 0.7; the next test must start from
        // normal speed.
        Time::setTimeScale(1.0f);
        AdsFixture::TearDown();
    }
    bool PanelShown() const { return prompt->Panel->activeSelf(); }
    std::vector<std::string> PromptEvents() {
        std::vector<std::string> out;
        for (const auto& e : trace->Named("ad_prompt")) out.push_back(e["what"].get<std::string>());
        return out;
    }
};

// With a time scale of 0 a countdown in game time would never move, so each step below also shows
// that it runs on real time.
TEST_F(PromptTest, CountsThreeTwoOneInRealTimeWhileTheGameStandsStill) {
    Time::setTimeScale(0.0f);
    Log::Capture log;
    // The fraction is dropped: 3.9 counts from 3, not from 4.
    prompt->ShowPanel(true, 3.9f);
    EXPECT_EQ(prompt->countDownTimer, 3);
    EXPECT_TRUE(prompt->CountDonwStarted);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), PauseOnShow::kPausedScale);
    // Three numbers of 1.35 s make 4.05 s, and the lead adds 1.5 s. So "3" stays until 2.85 s, "2"
    // until 4.2 s and "1" until 5.55 s.
    EXPECT_FLOAT_EQ(AdLoadingPrompt::CountdownSeconds(3), 5.55f);
    // The number shown at points of the countdown: the start number during the lead, then each
    // number for its 1.35 s.
    struct Point {
        double at;
        const char* shown;
    };
    // The points are times since the showing, while `Seconds` advances by a length, so each pass
    // steps only the difference.
    double now = 0;
    for (const Point p : {Point{1.0, "3 "}, Point{2.0, "3 "}, Point{3.2, "2 "}, Point{4.5, "1 "}, Point{5.5, "1 "}}) {
        t->Seconds(p.at - now);
        now = p.at;
        EXPECT_EQ(text->text(), p.shown) << p.at;
        EXPECT_TRUE(prompt->CountDonwStarted) << p.at;
    }
    // Reaches 5.6 s, just past the end at 5.55 s.
    t->Seconds(0.1);
    EXPECT_FALSE(prompt->CountDonwStarted);
    EXPECT_TRUE(log.Contains("Countdown finished!"));
    t->Seconds(AdLoadingPrompt::kElementFade + 0.05);
    EXPECT_FLOAT_EQ(element->alpha, 0.0f);
    EXPECT_TRUE(PanelShown()) << "the facade hides it after the advertisement";
    prompt->ShowPanel(false, 0);
    EXPECT_FALSE(PanelShown());
    // Hiding gives back the scale found at the showing, here 0, rather than setting 1.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(PromptEvents(), (std::vector<std::string>{"shown", "finished", "hidden"}));
}

TEST_F(PromptTest, HidingEndsTheCountdownAndANewShowingStartsAfresh) {
    prompt->ShowPanel(true, 3);
    t->Seconds(2.0);
    prompt->ShowPanel(false, 0);
    EXPECT_FALSE(prompt->CountDonwStarted) << "nothing is counting any more";
    // Six seconds after the showing, the 5.55 s countdown would have ended had the hiding not
    // stopped it.
    t->Seconds(4.0);
    EXPECT_EQ(PromptEvents(), (std::vector<std::string>{"shown", "hidden"})) << "the old countdown never finishes";

    prompt->ShowPanel(true, 3);
    t->Seconds(3.0);
    prompt->ShowPanel(true, 2); // a new showing replaces the running countdown
    EXPECT_FLOAT_EQ(element->alpha, 1.0f);
    // The replaced countdown had 2.55 s left. Still counting 4.1 s later shows that its end does
    // not stop the new one, which lasts 4.2 s.
    t->Seconds(AdLoadingPrompt::CountdownSeconds(2) - 0.1);
    EXPECT_TRUE(prompt->CountDonwStarted);
    t->Seconds(0.2);
    EXPECT_FALSE(prompt->CountDonwStarted);
}

TEST_F(PromptTest, ThePersistentInterstitialWaitsForTheCountdown) {
    admob->interstitialReady = true;
    facade->PersistentShowAds(3, true, true, "test");
    t->Frames(1);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), PauseOnShow::kPausedScale);
    // The wait is the sum of the start delay, the whole countdown and the settling time; the
    // checks stand 0.15 s to either side of it.
    const double due = AdsCalling::kPromptStart + AdLoadingPrompt::CountdownSeconds(3) + AdsCalling::kPromptSettle;
    t->Seconds(due - 0.15);
    EXPECT_EQ(admob->shown, 0);
    t->Seconds(0.3);
    EXPECT_EQ(admob->shown, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(facade->PersistentTask.IsRunning());
}

TEST_F(PromptTest, APromptThatGoesAwayNeverHoldsThePersistentInterstitial) {
    admob->interstitialReady = true;
    facade->PersistentShowAds(3, true, true, "test");
    t->Seconds(1.0);
    // The prompt goes in the middle of its countdown, so nothing is left to report the end; the
    // interstitial then needs only the settling time.
    Object::Destroy(prompt->gameObject());
    t->Seconds(AdsCalling::kPromptSettle + 0.1);
    EXPECT_EQ(admob->shown, 1);
    EXPECT_FALSE(facade->PersistentTask.IsRunning());
}

TEST_F(PromptTest, TheLoadingPromptRunsForItsTimeThenShowsTheInterstitial) {
    admob->interstitialReady = true;
    Time::setTimeScale(0.7f);
    facade->ShowAdsWithADLoading(2.0f, true, "test");
    t->Frames(1);
    EXPECT_TRUE(PanelShown());
    // The two seconds are real time too: at a scale of 0.7, game time would have reached only
    // about 1.5 s when the interstitial is expected at 2.1 s.
    t->Seconds(1.8);
    EXPECT_EQ(admob->shown, 0);
    t->Seconds(0.3);
    EXPECT_EQ(admob->shown, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
}

} // namespace
} // namespace hideout
