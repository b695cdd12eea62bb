#pragma once
#include "platform/core/Component.h"
#include "platform/core/LiveRefs.h"
#include "platform/core/Task.h"

namespace hideout {

// On a screen that must show no banner while it is open: banners are taken away when it opens
// (and again every half second for five seconds, for one that finishes loading meanwhile), the
// facade refuses new ones while it is open, and closing the last such screen asks for them again.
// Failures inside are dropped.
class HideBanner : public Component {
public:
    TaskHandle HideTask;

    static constexpr float kDuration = 5.0f; // real seconds
    static constexpr float kRepeat = 0.5f;

    void StopHideTask();
    // Some screen with this component is open.
    static bool AnyOpen();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static LiveRefs<HideBanner>& Open();
};

} // namespace hideout
