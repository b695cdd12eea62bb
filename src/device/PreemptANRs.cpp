/*
 * Marks its object to outlive scene loads, then creates the supervisor before starting it.
 */
#include "device/PreemptANRs.h"

#include "platform/core/GameObject.h"
#include "platform/services/ANRSupervisor.h"

namespace hideout {

void PreemptANRs::Start() {
    DontDestroyOnLoad(gameObject());
    ANRSupervisor::create();
    ANRSupervisor::start();
}

} // namespace hideout
