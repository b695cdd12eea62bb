/*
 * Keeps a shared list of the open screens that want no banner and steers the facade by it.
 * Enabling adds the component, hides banners and starts the repeated hiding; disabling reverses
 * this and asks for banners only once the list is empty.
 */
#include "ads/banners/HideBanner.h"

#include <exception>
#include <string>

#include "ads/AdsCalling.h"
#include "platform/core/Log.h"

namespace hideout {

namespace {

void HideEveryBanner() {
    if (AdsCalling* facade = AdsCalling::Instance()) facade->HideBanner();
}

void Dropped(const char* step, const std::exception* e) {
    Log::Warning(std::string("[Vela Ads] HideBanner.") + step + " failed" + (e ? std::string(": ") + e->what() : ""));
}

} // namespace

LiveRefs<HideBanner>& HideBanner::Open() {
    static LiveRefs<HideBanner> open;
    return open;
}

bool HideBanner::AnyOpen() { return !Open().empty(); }

void HideBanner::OnEnable() {
    // Listed before the facade is looked up, so AnyOpen() is right even if that is missing or
    // throws.
    Open().Add(this);
    try {
        AdsCalling* facade = AdsCalling::Instance();
        if (!facade) return;
        facade->HideBanner();
        StopHideTask();
        HideTask = StartTask(facade->RunFunctionForDuration(HideEveryBanner, kDuration, kRepeat));
    } catch (const std::exception& e) { Dropped("OnEnable", &e); } catch (...) {
        Dropped("OnEnable", nullptr);
    }
}

void HideBanner::OnDisable() {
    // Must precede the AnyOpen() check, or this component would count itself and banners would not
    // be asked for.
    Open().Remove(this);
    try {
        StopHideTask();
        // A screen under this one (the match under its pause menu) still wants none.
        if (AnyOpen()) return;
        if (AdsCalling* facade = AdsCalling::Instance()) facade->ShowBanner("HideBanner::OnDisable");
    } catch (const std::exception& e) { Dropped("OnDisable", &e); } catch (...) {
        Dropped("OnDisable", nullptr);
    }
}

void HideBanner::StopHideTask() { StopTask(HideTask); }

} // namespace hideout
