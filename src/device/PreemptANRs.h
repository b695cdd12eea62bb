#pragma once
#include "platform/core/Component.h"

namespace hideout {

// Starts the supervisor of unresponsiveness when it first runs; its object survives scene loads.
class PreemptANRs : public Component {
protected:
    void Start() override;
};

} // namespace hideout
