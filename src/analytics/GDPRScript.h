#pragma once
#include "platform/core/Component.h"

namespace hideout {

// Consent placeholder: on this platform the consent form is gathered by the AdMob adapter, so
// the first run does nothing.
class GDPRScript : public Component {
public:
    GDPRScript() { receivesFrameSteps_ = false; }
};

} // namespace hideout
