#pragma once
#include <string>
#include <vector>

#include "ads/networks/AdNetworkAdapter.h"
#include "platform/core/Component.h"

namespace hideout {

// Holds a network's place in the network map until its adapter exists: it has nothing to show
// and records when it was told to start (game time) and how often it was asked to load, so the
// order and timing of the network start-up can be seen. Made by VelaAds::InitNetworkMap.
class AdNetworkStandIn : public Component, public AdNetworkAdapter {
public:
    AdNetworkStandIn() { receivesFrameSteps_ = false; }

    std::string className = "AdNetworkStandIn";
    std::vector<double> initializeTimes;
    int loadRequests = 0;

    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitial() override {}
    void Initialize() override;
    void LoadAds() override { ++loadRequests; }
    std::string_view ClassName() const override { return className; }
};

} // namespace hideout
