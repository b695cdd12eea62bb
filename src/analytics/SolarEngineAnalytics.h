#pragma once
#include "base/VelaSingleton.h"

namespace hideout {

// A registered analytics component with no behaviour of its own.
class SolarEngineAnalytics : public VelaSingleton<SolarEngineAnalytics> {
public:
    SolarEngineAnalytics() { receivesFrameSteps_ = false; }
};

} // namespace hideout
