#include "ads/pacing/PauseOnShow.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

namespace hideout {

LiveRefs<PauseOnShow>& PauseOnShow::Holders() {
    static LiveRefs<PauseOnShow> holders;
    return holders;
}

void PauseOnShow::OnEnable() { PauseApp(true); }

void PauseOnShow::OnDisable() { PauseApp(false); }

void PauseOnShow::PauseApp(bool state) {
    AudioListener::SetPause(state);
    auto& holders = Holders();
    if (state) {
        if (holding_) return; // paused already: the saved scale stays
        // Under another pause the scale is already the paused one: take the scale it saved.
        const PauseOnShow* other = holders.FirstOtherThan(this);
        currentTimeScale = other && Time::timeScale() == kPausedScale ? other->currentTimeScale : Time::timeScale();
        holding_ = true;
        holders.Add(this);
        Time::setTimeScale(kPausedScale);
        return;
    }
    const bool wasHolding = holding_;
    holding_ = false;
    holders.Remove(this);
    if (!holders.empty()) {
        // Another pause is still on screen: the game stays paused, and sound with it.
        AudioListener::SetPause(true);
        return;
    }
    if (wasHolding || Time::timeScale() == kPausedScale) Time::setTimeScale(currentTimeScale);
}

} // namespace hideout
