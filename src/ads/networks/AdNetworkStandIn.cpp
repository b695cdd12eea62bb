/*
 * Stamps each start with the game time and logs a line naming the adapter.
 */
#include "ads/networks/AdNetworkStandIn.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hideout {

void AdNetworkStandIn::Initialize() {
    initializeTimes.push_back(Time::timeAsDouble());
    Log::Info("[Vela Ads] " + className + " started");
}

} // namespace hideout
