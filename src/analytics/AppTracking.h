#pragma once
#include "base/VelaSingleton.h"

namespace hideout {

// Tracking-permission placeholder: no such request exists on this platform.
class AppTracking : public VelaSingleton<AppTracking> {
public:
    AppTracking() { receivesFrameSteps_ = false; }
    void ShowTracking() {}
};

} // namespace hideout
