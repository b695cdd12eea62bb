/*
 * Plays a cutscene through the real panel, director and playable, and checks the clock text, when
 * the panel shows and which skips ask for an interstitial. SetUp builds the object tree inside one
 * build scope; the tests then step frames or start the cutscene by hand, and press skip by raising
 * the button's click event. Requests are counted from a trace that opens before the objects exist
 * and closes before the base fixture tears down.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/pacing/TimelineAdsManager.h"
#include "ads/pacing/VelaPlayable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

// A cutscene panel and a 130-second cutscene next to a VelaPlayable.
struct TimelineAdsManagerTest : test::AdsFixture {
    TimelineAdsManager* panel = nullptr;
    PlayableDirector* director = nullptr;
    VelaPlayable* playable = nullptr;
    std::unique_ptr<test::TraceCapture> trace;

    void SetUp() override {
        AdsFixture::SetUp();
        trace = std::make_unique<test::TraceCapture>();
        Engine::BuildScope scope;
        GameObject* root = GameObject::Create("CutscenePanel");
        GameObject* shown = GameObject::Create("TimelinePanel", root->transform());
        GameObject* hint = GameObject::Create("Tutorial", shown->transform());
        panel = root->AddComponent<TimelineAdsManager>();
        panel->timelinePanel = shown;
        panel->Tutorial = hint;
        panel->DurationTxt = GameObject::Create("Duration", shown->transform())->AddComponent<Text>();
        panel->SkipBtn = GameObject::Create("Skip", shown->transform())->AddComponent<Button>();
        panel->BgImage = hint->AddComponent<Image>();
        // Starts hidden, so a panel found active later was shown by the playback.
        shown->SetActive(false);
        GameObject* cutscene = GameObject::Create("Cutscene");
        director = cutscene->AddComponent<PlayableDirector>();
        director->playableAsset.length = 130;
        playable = cutscene->AddComponent<VelaPlayable>();
    }
    void TearDown() override {
        trace.reset();
        AdsFixture::TearDown();
    }
    // Counts over the whole test and only requests made by the skip, so an unchanged number means
    // that the latest skip asked for nothing.
    int Skips() { return trace->Count("ad_request", "caller", "TimelineAdsManager::SkipCutscene"); }
};

TEST_F(TimelineAdsManagerTest, ShowsTheProgressWhilePlaying) {
    EXPECT_EQ(TimelineAdsManager::FormatProgress(75.4, 130), "01:15 / 02:10");
    // Fractions are cut off, not rounded: 5.99 s reads 00:05.
    EXPECT_EQ(TimelineAdsManager::FormatProgress(0, 5.99), "00:00 / 00:05");
    playable->PlayAtStart = true;
    t->Frames(1);
    ASSERT_TRUE(director->isPlaying());
    EXPECT_TRUE(panel->timelinePanel->activeSelf());
    EXPECT_TRUE(panel->IsTimelinePlaying);
    // The next frame advances the director by one dt, so it starts one dt early to land on 75.4 s.
    director->SetTime(75.4 - t->dt());
    t->Frames(1);
    EXPECT_EQ(panel->DurationTxt->text(), "01:15 / 02:10");
    director->Stop();
    t->Frames(1);
    EXPECT_FALSE(panel->timelinePanel->activeSelf());
    EXPECT_FALSE(panel->Tutorial->activeSelf());
}

TEST_F(TimelineAdsManagerTest, TheFirstSkippedCutsceneShowsNoInterstitial) {
    t->Frames(1);
    // "T_Tutorial" 0 at the start: the hint is up, and the skip asks for nothing.
    playable->playCutscene();
    EXPECT_TRUE(panel->Tutorial->activeSelf());
    EXPECT_EQ(panel->MissCount, 0);
    // Stored as soon as the cutscene plays, before the skip.
    EXPECT_EQ(PlayerPrefs::GetInt("T_Tutorial", 0), 1);
    panel->SkipBtn->onClick.Raise();
    EXPECT_FALSE(panel->timelinePanel->activeSelf());
    // A skip jumps to 0.1 s before the end (130 - 0.1) and lets the cutscene run out, which the
    // 0.2 s below allow for.
    EXPECT_NEAR(director->time(), 129.9, 1e-9);
    EXPECT_EQ(Skips(), 0);
    t->Seconds(0.2);
    EXPECT_FALSE(director->isPlaying());

    // The next one asks for an interstitial through the screens' call.
    playable->playCutscene();
    EXPECT_FALSE(panel->Tutorial->activeSelf());
    panel->SkipBtn->onClick.Raise();
    EXPECT_EQ(Skips(), 1);
    EXPECT_EQ(trace->Count("analytics", "screen", "Timeline_Skipped"), 1);
    t->Seconds(0.2);

    // Not with a share below P100, nor from a cutscene that may not show one.
    VelaAds::AdsPercentage = VelaAds::Percentage::P50;
    playable->playCutscene();
    panel->SkipBtn->onClick.Raise();
    t->Seconds(0.2);
    // Back to the full share, so that only CanPlayAd can hold back the next request.
    VelaAds::AdsPercentage = VelaAds::Percentage::P100;
    playable->CanPlayAd = false;
    playable->playCutscene();
    panel->SkipBtn->onClick.Raise();
    EXPECT_EQ(Skips(), 1);
}

} // namespace
} // namespace hideout
