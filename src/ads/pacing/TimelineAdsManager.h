#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hideout {

// The cutscene panel: shown while a cutscene plays, with its progress ("01:15 / 02:10") and two
// skip buttons. Skipping may show an interstitial, except under the first-time hint and with a
// share of interstitials other than P100.
class TimelineAdsManager : public Component {
public:
    static TimelineAdsManager* Instance() { return instance_.get(); }

    Ref<GameObject> timelinePanel;
    Ref<Text> DurationTxt;
    Ref<Button> SkipBtn, SkipBigBtn;
    Ref<GameObject> Tutorial;
    Ref<Image> BgImage;
    Ref<PlayableDirector> playableDirector;
    bool IsTimelinePlaying = false;
    bool CanPlayAd = true;
    int MissCount = 1;

    void IsTimelineBeingPlayed(PlayableDirector* Director, bool IsPlaying);
    void checkForTutorial();
    void SkipCutscene();

    // "mm:ss / mm:ss" of whole minutes and the whole seconds of the minute.
    static std::string FormatProgress(double elapsed, double total);

    static constexpr float kHintFade = 0.65f;
    static constexpr double kSkipToBeforeEnd = 0.1;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Task<void> ShowProgress();

    TaskHandle progressTask_;
    inline static Ref<TimelineAdsManager> instance_;
};

} // namespace hideout
