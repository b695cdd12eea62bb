/*
 * Runs the opening and closing of native banner placements on the shared advertisement facade.
 * OpenPlacement enables the native, records the owner as open and starts a repeating watch;
 * ClosePlacement undoes this but leaves the native alone while another owner is still recorded.
 * The static functions take the owner and its task handle, so other components can use them with
 * their own state, and this component simply calls them when it is enabled and disabled. The
 * watch, WatchStep, finds its references over several calls before it hides the in-house native.
 */
#include "ads/natives/NativeAdsController.h"

#include <exception>
#include <limits>
#include <string>

#include "ads/AdsCalling.h"
#include "ads/InHouseAds.h"
#include "ads/config/VelaAds.h"
#include "ads/networks/AdNetworkAdapter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/LiveRefs.h"
#include "platform/core/Trace.h"

namespace hideout {

namespace {

void TracePlacement(std::string_view name, std::string_view what, std::string_view why = {}) {
    nlohmann::ordered_json fields{{"placement", name}, {"what", what}};
    if (!why.empty()) fields["why"] = why;
    Trace::Emit("native_placement", fields);
}

// Both callers catch here, so a failing advertisement call costs a log line and does not stop the
// screen from opening or closing.
void Dropped(std::string_view name, const char* what, const std::exception& e) {
    Log::Warning("[Vela Ads] native placement " + std::string(name) + " " + what + ": " + e.what());
}

// The placements open now, so that one closing under another (the death panel going while the
// loading screen of the replay is up) leaves the other its native.
LiveRefs<Component>& OpenPlacements() {
    static LiveRefs<Component> open;
    return open;
}

} // namespace

void NativeAdsController::OpenPlacement(Component& owner, TaskHandle& task, std::function<void()> watch, std::string_view name,
                                        bool firstSceneToo) {
    try {
        // Build index 0 is the first scene. This test precedes the facade lookup, so "first_scene"
        // is the reason traced even when there is no facade.
        if (!firstSceneToo && SceneManager::GetActiveScene().buildIndex == 0)
            return TracePlacement(name, "skipped", "first_scene");
        AdsCalling* facade = AdsCalling::Instance();
        if (!facade) return TracePlacement(name, "skipped", "no_facade");
        if (facade->NoAdsPurchased()) return TracePlacement(name, "skipped", "ads_removed");
        facade->CanShowNativeAd = true;
        // Recorded before the banner is requested: if that request throws, the owner still counts
        // as open until ClosePlacement removes it.
        OpenPlacements().Add(&owner);
        TracePlacement(name, "enabled");
        facade->ShowNativeBanner(std::string("native:") + std::string(name));
        // Ends a watch left from an earlier opening before its handle is overwritten; otherwise
        // that watch could no longer be stopped through the handle.
        owner.StopTask(task);
        // The duration is infinite, so the watch relies on ClosePlacement to end it.
        task = owner.StartTask(
            facade->RunFunctionForDuration(std::move(watch), std::numeric_limits<float>::infinity(), kWatchInterval));
    } catch (const std::exception& e) { Dropped(name, "enable", e); }
}

void NativeAdsController::ClosePlacement(Component& owner, TaskHandle& task, std::string_view name) {
    // The watch ends whatever else happens: a task left running would outlive the screen.
    owner.StopTask(task);
    task = TaskHandle();
    // The owner leaves the list before the emptiness test below, or its own entry would make it
    // look as if another placement were open.
    OpenPlacements().Remove(&owner);
    try {
        AdsCalling* facade = AdsCalling::Instance();
        if (!facade || facade->NoAdsPurchased()) return;
        // With the loading screen and the death panel both open, closing the panel leaves one
        // entry, so the banner stays and "another_open" is traced.
        if (!OpenPlacements().empty()) return TracePlacement(name, "disabled", "another_open");
        facade->CanShowNativeAd = false;
        facade->HideNativeBanner();
        TracePlacement(name, "disabled");
    } catch (const std::exception& e) { Dropped(name, "disable", e); }
}

// Makes at most one lookup per call and retries a failed one on the next. If all three succeed at
// once, calls one to three fill in AppLovin, AdMob and in-house, and the fourth is the first that
// can hide anything.
void NativeAdsController::WatchStep(AdNetworkRef& admob, AdNetworkRef& max, bool& inHouse) {
    VelaAds* ads = VelaAds::Instance();
    if (!max) {
        if (ads) max = ads->_AppLovinAdsManager;
        return;
    }
    if (!admob) {
        if (ads) admob = ads->_AdmobAdsManager;
        return;
    }
    if (!inHouse) {
        inHouse = InHouseAds::IsRegistered();
        return;
    }
    // Of gives null when the handle is not such an adapter, hence the null tests before the loaded
    // flags are read.
    const AdNetworkAdapter* m = AdNetworkAdapter::Of(max);
    const AdNetworkAdapter* a = AdNetworkAdapter::Of(admob);
    if ((m && m->IsNativeBannerLoaded()) || (a && a->IsNativeBannerLoaded())) InHouseAds::Current().HideNativeBanner();
}

void NativeAdsController::HideNativeInhouse() { WatchStep(_AdmobAdsManager, _AppLovinAdsManager, m_IHAdsManager); }

// Ends the watch alone: the owner stays in the list of open placements and the banner is not
// hidden. ClosePlacement does the full job.
void NativeAdsController::StopNativeTask() {
    StopTask(NativeTask);
    NativeTask = TaskHandle();
}

void NativeAdsController::OnEnable() {
    OpenPlacement(
        *this, NativeTask, [this] { HideNativeInhouse(); }, gameObject()->name(), false);
}

void NativeAdsController::OnDisable() { ClosePlacement(*this, NativeTask, gameObject()->name()); }

} // namespace hideout
