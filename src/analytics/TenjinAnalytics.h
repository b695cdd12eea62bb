#pragma once
#include <memory>
#include <string>

#include "base/VelaSingleton.h"
#include "platform/services/TenjinPackage.h"

namespace hideout {

// Connects the attribution package once the advertising configuration download has ended
// (whatever its outcome), with the SDK key then in force: the configuration's, else the built-in
// one. The network adapters report their impressions through it.
class TenjinAnalytics : public VelaSingleton<TenjinAnalytics> {
public:
    std::shared_ptr<TenjinPackage> tenjin; // empty until connected
    bool isInitialized = false;

    void JsonLoaded();
    void Initialization();

    // What the adapters call; each does nothing while the package is not connected.
    // AppLovin MAX: at every paid impression. LevelPlay: when the network starts.
    void SubscribeAppLovinImpressions();
    void SubscribeLevelPlayImpressions();
    // AdMob: the paid impression's JSON record, on the main thread.
    void AdMobImpression(const std::string& json);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hideout
