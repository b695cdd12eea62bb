#pragma once
#include "platform/core/Component.h"
#include "platform/core/LiveRefs.h"

namespace hideout {

// Pauses all sound and (almost) stops time while its object is shown: the time scale goes to
// kPausedScale, not 0, so that tasks waiting on game time keep crawling. Pauses may overlap: the
// scale from before the first comes back when the last one closes.
class PauseOnShow : public Component {
public:
    static constexpr float kPausedScale = 0.0001f;

    // The time scale saved when pausing.
    float currentTimeScale = 1.0f;

    void PauseApp(bool state);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The pauses on screen now, oldest first.
    static LiveRefs<PauseOnShow>& Holders();
    bool holding_ = false;
};

} // namespace hideout
