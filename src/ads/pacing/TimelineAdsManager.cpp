/*
 * Shows a cutscene's running time, gives a skip hint once, and lets the player skip, possibly
 * followed by an interstitial. IsTimelineBeingPlayed stores the director and state, restarts the
 * progress task and decides on the hint; the skip buttons then act on that stored director.
 * MissCount ties the two together: it is 0 after the hint was shown, which keeps that skip free of
 * advertisements.
 */
#include "ads/pacing/TimelineAdsManager.h"

#include <cmath>
#include <cstdio>

#include "ads/AdsManager.h"
#include "ads/config/VelaAds.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Trace.h"
#include "platform/tween/UiTweens.h"

namespace hideout {

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

std::string MinutesSeconds(double seconds) {
    // Negative, NaN and infinite times become 0, since casting the last two to long is undefined.
    // Minutes do not roll over into hours: 3725.9 s reads 62:05.
    const long whole = seconds > 0 && std::isfinite(seconds) ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}
} // namespace

void TimelineAdsManager::OnCreate() {
    // The first instance keeps the slot, and OnDestroy empties it only if it holds this object, so
    // a duplicate's end leaves the first in place.
    if (!instance_) instance_ = Ref<TimelineAdsManager>(this);
    for (const Ref<Button>& b : {SkipBtn, SkipBigBtn})
        if (Button* button = b.get()) button->onClick.Subscribe(this, &TimelineAdsManager::SkipCutscene);
    MissCount = 1;
}

void TimelineAdsManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

std::string TimelineAdsManager::FormatProgress(double elapsed, double total) {
    return MinutesSeconds(elapsed) + " / " + MinutesSeconds(total);
}

void TimelineAdsManager::IsTimelineBeingPlayed(PlayableDirector* Director, bool IsPlaying) {
    playableDirector = Director;
    IsTimelinePlaying = IsPlaying;
    // A loop left running would write the same text alongside the new one. When IsPlaying is
    // false, the new task hides the panel, skips its loop and hides the hint.
    StopTask(progressTask_);
    progressTask_ = StartTask([this] { return ShowProgress(); });
    checkForTutorial();
}

Task<void> TimelineAdsManager::ShowProgress() {
    SetActive(timelinePanel, IsTimelinePlaying);
    while (IsTimelinePlaying) {
        const PlayableDirector* director = playableDirector.get();
        if (Text* text = DurationTxt.get(); text && director)
            text->SetText(FormatProgress(director->time(), director->duration()));
        co_await EndOfFrame{};
    }
    SetActive(Tutorial, false);
}

void TimelineAdsManager::checkForTutorial() {
    Image* bg = BgImage.get();
    if (PlayerPrefs::GetInt(VelaAds::Keys::T_Tutorial, 0) != 0) {
        SetActive(Tutorial, false);
        MissCount = 1;
        if (bg) bg->SetEnabled(false);
        return;
    }
    if (bg) {
        // The image's own alpha is kept as the fade's target before it is set to 0, so the
        // background returns to its designed strength.
        const float alpha = bg->color.a;
        bg->color.a = 0;
        bg->SetEnabled(true);
        DOFade(bg, alpha, kHintFade);
    }
    MissCount = 0;
    SetActive(Tutorial, true);
    // Saved at once, so the hint is not repeated even if the game ends during this cutscene.
    PlayerPrefs::SetInt(VelaAds::Keys::T_Tutorial, 1);
    PlayerPrefs::Save();
}

void TimelineAdsManager::SkipCutscene() {
    SetActive(timelinePanel, false);
    PlayableDirector* director = playableDirector.get();
    // Jumps to kSkipToBeforeEnd seconds short of the end rather than onto the end itself.
    if (director) director->SetTime(director->duration() - kSkipToBeforeEnd);
    Trace::Emit("cutscene", {{"what", "skipped"}, {"object", director ? director->name() : std::string()}});
    if (CanPlayAd && MissCount != 0 && VelaAds::AdsPercentage == Vela::Core::AdsPercentage::P100) {
        AdsManager::Interstitial_Ad();
        AdsManager::Analytics("Timeline_Skipped");
    }
}

} // namespace hideout
