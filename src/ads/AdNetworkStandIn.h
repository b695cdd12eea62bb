#pragma once
#include <string>
#include <vector>

#include "ads/IAdsInterface.h"
#include "platform/core/Component.h"

namespace hideout {

// Holds a network's place in the network map until its adapter exists: it has no interstitial
// and records when it was told to start (game time), so the order and timing of the network
// start-up can be seen. Made by VelaAds::InitNetworkMap.
class AdNetworkStandIn : public Component, public Vela::Core::IAdsInterface {
public:
    AdNetworkStandIn() { receivesFrameSteps_ = false; }

    std::string className = "AdNetworkStandIn";
    std::vector<double> initializeTimes;

    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitial() override {}
    void Initialize() override;
    std::string_view ClassName() const override { return className; }
};

} // namespace hideout
