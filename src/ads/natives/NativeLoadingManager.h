#pragma once
#include "ads/networks/IAdsInterface.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace hideout {

// The two native slots of the loading screen: on the left a network native banner (a native
// placement like NativeAdsController, also in the first scene), on the right the in-house loading
// native, shown once the advertising configuration has been handled and the loading native's
// catalogue lists an app. Lives inside the loading panel: enabled while the panel is up.
class NativeLoadingManager : public Component {
public:
    using AdNetworkRef = Vela::Core::AdNetworkRef;

    TaskHandle RightNativeTask, LeftNativeTask;
    AdNetworkRef _AdmobAdsManager, _AppLovinAdsManager;
    bool m_IHAdsManager = false;

    // The right slot has been shown once in this run.
    bool isLoadingNativeLoaded() const { return isLoadingNativeLoaded_; }

    void ShowLeftNative();
    void HideLeftNative();
    void HideLeftNativeInhouse();
    void StopLeftNativeTask();
    void JsonLoaded();
    bool CanShowRightNative() const;
    void ShowRightNative();
    void HideRightNative();
    void StopRightNativeTask();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Task<void> WaitForListAndShow();
    bool isLoadingNativeLoaded_ = false;
    bool subscribed_ = false;
};

} // namespace hideout
