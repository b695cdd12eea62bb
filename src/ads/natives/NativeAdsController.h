#pragma once
#include <functional>
#include <string_view>

#include "ads/networks/IAdsInterface.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace hideout {

// A screen region that wants a native banner while its screen is open. While enabled it asks the
// facade for one and, every 0.15 s of real time, hides the in-house native whenever a network
// native banner is loaded. Does nothing in the first scene of the build or with advertisements
// removed; disabling always ends its watch, and gives the native up only when no other placement
// is still open.
class NativeAdsController : public Component {
public:
    using AdNetworkRef = Vela::Core::AdNetworkRef;

    TaskHandle NativeTask;
    AdNetworkRef _AdmobAdsManager, _AppLovinAdsManager;
    // The in-house promotion has been found.
    bool m_IHAdsManager = false;

    // One lookup of a missing reference per call (AppLovin, AdMob, in-house); once all are known,
    // hides the in-house native while either network's native banner is loaded.
    void HideNativeInhouse();
    void StopNativeTask();

    static constexpr float kWatchInterval = 0.15f; // real seconds

    // What every native placement does when it opens and closes (the loading screen's left slot too).
    // `firstSceneToo`: the placement also opens in the first scene of the build.
    static void OpenPlacement(Component& owner, TaskHandle& task, std::function<void()> watch, std::string_view name,
                              bool firstSceneToo);
    static void ClosePlacement(Component& owner, TaskHandle& task, std::string_view name);
    // The watch step shared by the placements.
    static void WatchStep(AdNetworkRef& admob, AdNetworkRef& max, bool& inHouse);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hideout
