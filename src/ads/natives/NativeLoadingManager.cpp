/*
 * Fills the two native slots of a loading panel each time it opens and empties them when it
 * closes. The left slot is handed to the shared placement functions of NativeAdsController. The
 * right slot waits for VelaConfigLoader to finish, checks whether it may show, then waits for the
 * in-house catalogue. After its first attempt to show, later openings skip all of that.
 */
#include "ads/natives/NativeLoadingManager.h"

#include <exception>
#include <string>

#include "ads/AdsCalling.h"
#include "ads/InHouseAds.h"
#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/config/VelaConfigLoader.h"
#include "ads/natives/NativeAdsController.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace hideout {

namespace {
constexpr std::string_view kLeftName = "LoadingLeftNative";
} // namespace

void NativeLoadingManager::OnEnable() {
    ShowLeftNative();
    // Later openings go straight to showing, without CanShowRightNative or the wait for the
    // catalogue.
    if (isLoadingNativeLoaded_) {
        ShowRightNative();
    } else if (VelaConfigLoader::IsJsonLoaded()) {
        // The notice comes once per run: a loading screen first shown after it starts at once.
        JsonLoaded();
    } else if (!subscribed_) {
        VelaConfigLoader::OnJsonLoaded.Subscribe(this, &NativeLoadingManager::JsonLoaded);
        // Remembers the subscription so that it is made once and HideRightNative knows whether
        // there is one to remove.
        subscribed_ = true;
    }
}

void NativeLoadingManager::OnDisable() {
    HideRightNative();
    HideLeftNative();
}

void NativeLoadingManager::ShowLeftNative() {
    // The last argument lets this slot open in the first scene too, where an ordinary placement is
    // skipped.
    NativeAdsController::OpenPlacement(
        *this, LeftNativeTask, [this] { HideLeftNativeInhouse(); }, kLeftName, true);
}

void NativeLoadingManager::HideLeftNative() { NativeAdsController::ClosePlacement(*this, LeftNativeTask, kLeftName); }

void NativeLoadingManager::HideLeftNativeInhouse() {
    NativeAdsController::WatchStep(_AdmobAdsManager, _AppLovinAdsManager, m_IHAdsManager);
}

void NativeLoadingManager::StopLeftNativeTask() {
    StopTask(LeftNativeTask);
    LeftNativeTask = TaskHandle();
}

void NativeLoadingManager::JsonLoaded() {
    // Stops an earlier wait first, so that two waits cannot both end in showing the slot.
    StopTask(RightNativeTask);
    // Only while the loading screen is up; a later enable starts it again.
    if (isActiveAndEnabled()) RightNativeTask = StartTask([this] { return WaitForListAndShow(); });
}

// Tells whether the right slot may be shown: it needs a configuration link, a facade,
// advertisements not removed, a share other than P55, in-house advertisements not disabled, and an
// existing loading native. An empty link still raises OnJsonLoaded, so that case has to be turned
// away here.
bool NativeLoadingManager::CanShowRightNative() const {
    AdIds::EnsureLoaded();
    if (AdIds::JsonLink.empty()) return false;
    const AdsCalling* facade = AdsCalling::Instance();
    if (!facade || facade->NoAdsPurchased()) return false;
    if (VelaAds::AdsPercentage == VelaAds::Percentage::P55) return false;
    return VelaAds::DisableInhouse == VelaAds::Status::No && InHouseAds::Current().Exists(InHousePlacement::LoadingNative);
}

Task<void> NativeLoadingManager::WaitForListAndShow() {
    if (!CanShowRightNative()) co_return;
    // There is no time limit; the wait ends when an app is listed or when closing the panel stops
    // the task. The permission check above is not repeated afterwards.
    co_await WaitUntil([] { return InHouseAds::Current().AppCount(InHousePlacement::LoadingNative) > 0; });
    ShowRightNative();
}

void NativeLoadingManager::ShowRightNative() {
    // Set whatever ShowInHouseAd returns, so an attempt traced as "skipped" also counts as the
    // first showing.
    isLoadingNativeLoaded_ = true;
    const bool shown = InHouseAds::Current().ShowInHouseAd(InHousePlacement::LoadingNative);
    Trace::Emit("native_placement", {{"placement", "LoadingRightNative"}, {"what", shown ? "enabled" : "skipped"}});
}

void NativeLoadingManager::HideRightNative() {
    // The pending wait is stopped before hiding, or it could show the slot again after the panel
    // has closed.
    StopRightNativeTask();
    // Closing before the first showing drops the subscription; the next OnEnable subscribes again
    // or, if the notice has come meanwhile, starts at once.
    if (!isLoadingNativeLoaded_ && subscribed_) {
        VelaConfigLoader::OnJsonLoaded.Unsubscribe(this, &NativeLoadingManager::JsonLoaded);
        subscribed_ = false;
    }
    try {
        InHouseAds& inHouse = InHouseAds::Current();
        // Read before hiding, since the answer decides whether "disabled" is traced; a slot that
        // was not showing leaves no record.
        const bool wasShowing = inHouse.IsShowing(InHousePlacement::LoadingNative);
        inHouse.HideInHouseAd(InHousePlacement::LoadingNative);
        if (wasShowing) Trace::Emit("native_placement", {{"placement", "LoadingRightNative"}, {"what", "disabled"}});
    } catch (const std::exception& e) { Log::Warning(std::string("[Vela Ads] loading native hide: ") + e.what()); }
}

void NativeLoadingManager::StopRightNativeTask() {
    StopTask(RightNativeTask);
    RightNativeTask = TaskHandle();
}

} // namespace hideout
