#include "ads/PauseOnShow.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

namespace hideout {

std::vector<Ref<PauseOnShow>>& PauseOnShow::Holders() {
    static std::vector<Ref<PauseOnShow>> holders;
    std::erase_if(holders, [](const Ref<PauseOnShow>& h) { return !h; });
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
        const auto other =
            std::find_if(holders.begin(), holders.end(), [this](const Ref<PauseOnShow>& h) { return h.get() != this; });
        if (other != holders.end() && Time::timeScale() == kPausedScale)
            currentTimeScale = (*other)->currentTimeScale;
        else
            currentTimeScale = Time::timeScale();
        holding_ = true;
        holders.emplace_back(this);
        Time::setTimeScale(kPausedScale);
        return;
    }
    const bool wasHolding = holding_;
    holding_ = false;
    std::erase_if(holders, [this](const Ref<PauseOnShow>& h) { return h.get() == this; });
    if (!holders.empty()) {
        // Another pause is still on screen: the game stays paused, and sound with it.
        AudioListener::SetPause(true);
        return;
    }
    if (wasHolding || Time::timeScale() == kPausedScale) Time::setTimeScale(currentTimeScale);
}

} // namespace hideout
