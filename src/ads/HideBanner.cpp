/*
 * Takes banners away when the component is enabled, repeats that through a task, and on disable
 * asks for banners again and stops the task. Exceptions end as a logged warning.
 */
#include "ads/HideBanner.h"

#include <exception>
#include <string>

#include "ads/AdsCalling.h"
#include "platform/core/Log.h"

namespace hideout {

namespace {

void HideEveryBanner() {
    if (AdsCalling* facade = AdsCalling::Instance()) facade->HideBanner();
}

// A null exception means something other than a std::exception was thrown, so there is no message
// to add.
void Dropped(const char* step, const std::exception* e) {
    Log::Warning(std::string("[Vela Ads] HideBanner.") + step + " failed" + (e ? std::string(": ") + e->what() : ""));
}

} // namespace

void HideBanner::OnEnable() {
    try {
        AdsCalling* facade = AdsCalling::Instance();
        if (!facade) return;
        facade->HideBanner();
        // Ends a task from an earlier enable before its handle is overwritten below.
        StopHideTask();
        HideTask = StartTask(facade->RunFunctionForDuration(HideEveryBanner, kDuration, kRepeat));
    } catch (const std::exception& e) { Dropped("OnEnable", &e); } catch (...) {
        Dropped("OnEnable", nullptr);
    }
}

void HideBanner::OnDisable() {
    try {
        if (AdsCalling* facade = AdsCalling::Instance()) facade->ShowBanner("HideBanner::OnDisable");
        StopHideTask();
    } catch (const std::exception& e) { Dropped("OnDisable", &e); } catch (...) {
        Dropped("OnDisable", nullptr);
    }
}

void HideBanner::StopHideTask() { StopTask(HideTask); }

} // namespace hideout
