#pragma once
#include "ads/VelaSingleton.h"

namespace hideout {

// A registered analytics component with no behaviour of its own.
class SolarEngineAnalytics : public VelaSingleton<SolarEngineAnalytics> {
public:
    SolarEngineAnalytics() { receivesFrameSteps_ = false; }
};

} // namespace hideout
