#pragma once
#include "base/VelaSingleton.h"
#include "platform/core/Task.h"

namespace hideout {

// Store and orientation hooks of the advertising layer. Only the adapters' banner resets call in,
// and that does nothing; the rest are hooks for the platform side.
class AppstoreHandler : public VelaSingleton<AppstoreHandler> {
public:
    AppstoreHandler() { receivesFrameSteps_ = false; }

    void ResetBannerAndOrientation(float /*Delay*/) {}
    void appstoreClosed();
    // Waits, keeps the landscape orientation, and lets a link open externally for 2 seconds.
    Task<void> ResetTheBanner(float Delay);
    void ResetTheScreen();
    void StopTheTime() {}
    void ResumeTheTime() {}

    // Set for 2 seconds by ResetTheBanner (the facade's OpenLinkExternally once it exists).
    static bool OpenLinkExternally;
};

} // namespace hideout
