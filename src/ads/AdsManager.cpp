/*
 * Turns a screen's short static call into a traced, failure-proof request to the AdsCalling
 * facade. Most calls pass through Guarded, which swallows exceptions, and then Request, which
 * names the caller, writes the trace and invokes the facade if there is one. Analytics and haptics
 * use Guarded alone. No state is kept here, and the work runs synchronously, which is what lets
 * the lambdas capture parameters by reference.
 */
#include "ads/AdsManager.h"

#include "ads/AdsCalling.h"
#include "analytics/FirebaseAnalytic.h"

#include <exception>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/services/Haptics.h"

namespace hideout {

namespace {

// Runs a forwarded call and drops whatever fails inside it.
void Guarded(const char* what, const std::function<void()>& call) {
    // An exception stops here, so a failing advertisement call can't break the screen that made
    // it. The second handler covers thrown values that don't derive from std::exception.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Warning(std::string("AdsManager.") + what + " dropped a failure: " + e.what());
    } catch (...) { Log::Warning(std::string("AdsManager.") + what + " dropped a failure"); }
}

// Traces what a screen asked for and hands it to the facade; without one the call is dropped.
void Request(const char* kind, const AdsManager::Where& caller, const std::function<void(AdsCalling&, const std::string&)>& call,
             nlohmann::ordered_json extra = {}) {
    const std::string who = AdsManager::CallerName(caller);
    nlohmann::ordered_json fields = {{"kind", kind}, {"caller", who}};
    // The default extra is a null value, not an object, so requests without extra fields skip the
    // loop. An extra field named like an existing one would overwrite it.
    if (extra.is_object())
        for (auto& [k, v] : extra.items()) fields[k] = v;
    // Emitted before the facade is looked up, so a request that gets dropped still shows in the
    // trace.
    Trace::Emit("ad_request", fields);
    AdsCalling* facade = AdsCalling::Instance();
    if (!facade) {
        Log::Warning(std::string("AdsManager: no advertisement facade; ") + kind + " skipped");
        return;
    }
    call(*facade, who);
}

} // namespace

std::string AdsManager::CallerName(const Where& where) {
    // "void hideout::GameCanvas::OnClick_Pause()" -> "GameCanvas::OnClick_Pause"
    std::string name = where.function_name();
    // The parameter list is cut first because it may hold spaces of its own; the last remaining
    // space then ends the return type. A bare function name has neither and passes through
    // unchanged.
    if (auto paren = name.find('('); paren != std::string::npos) name.resize(paren);
    if (auto space = name.rfind(' '); space != std::string::npos) name.erase(0, space + 1);
    const std::string ns = "hideout::";
    // Strips the namespace only at the very start of the name.
    if (name.rfind(ns, 0) == 0) name.erase(0, ns.size());
    return name.empty() ? "unknown" : name;
}

void AdsManager::Interstitial_Ad(Where caller) {
    Guarded("Interstitial_Ad",
            [&] { Request("interstitial", caller, [](AdsCalling& f, const std::string& who) { f.ShowAds(who); }); });
}

// Hands its own caller on, so the trace names the screen and not PlayAd.
void AdsManager::PlayAd(Where caller) { Interstitial_Ad(caller); }

void AdsManager::Persistent_Interstitial_Ad(Where caller) {
    Guarded("Persistent_Interstitial_Ad", [&] {
        Request("persistent_interstitial", caller,
                [](AdsCalling& f, const std::string& who) { f.PersistentShowAds(3, false, false, who); });
    });
}

void AdsManager::Interstitial_Ad_WithAdLoading(float time, bool ConsiderTime, Where caller) {
    Guarded("Interstitial_Ad_WithAdLoading", [&] {
        // Both parameters are also put in the trace, beside the kind and the caller.
        Request("interstitial_with_loading", caller,
                [&](AdsCalling& f, const std::string& who) { f.ShowAdsWithADLoading(time, ConsiderTime, who); },
                {{"time", time}, {"considerTime", ConsiderTime}});
    });
}

void AdsManager::Rewarded_Ad(std::function<void()> m_Reward, Where caller) {
    Guarded("Rewarded_Ad", [&] {
        // The callback is moved into the facade's call. If no facade exists, it is discarded
        // without being run, so no reward is given.
        Request("rewarded", caller, [&](AdsCalling& f, const std::string& who) { f.ShowRewardedAds(std::move(m_Reward), who); });
    });
}

void AdsManager::Analytics(const std::string& str) {
    Guarded("Analytics", [&] {
        Trace::Emit("analytics", {{"screen", str}});
        // The trace entry is written even without the analytics component, and unlike Request this
        // path logs no warning.
        if (FirebaseAnalytic* analytics = FirebaseAnalytic::Instance()) analytics->LogScreen(str);
    });
}

void AdsManager::Rate_Us(Where caller) {
    Guarded("Rate_Us", [&] { Request("rate_us", caller, [](AdsCalling& f, const std::string&) { f.ShowRating(); }); });
}

void AdsManager::ShowNativeRating(bool hasProbility, Where caller) {
    Guarded("ShowNativeRating", [&] {
        // With hasProbility false the rating is requested without drawing a number. With true, a
        // draw of 0.3 requests it, while 0.5 or more ends here and leaves no trace entry.
        if (!hasProbility || Random::value() < 0.5f)
            Request("native_rating", caller, [](AdsCalling& f, const std::string&) { f.ShowNativeRating(); });
    });
}

// The comparison is strict: a draw equal to val gives false. It runs outside Guarded.
bool AdsManager::ProbabilityCheck(float val) { return Random::value() < val; }

void AdsManager::OpenLink(const std::string& link, Where caller) {
    // Needs the facade; without it the link is not opened (and the game does not crash for it).
    Guarded("OpenLink", [&] {
        Request("open_link", caller, [&](AdsCalling& f, const std::string&) { f.OpenLink(link); }, {{"link", link}});
    });
}

void AdsManager::MoreGames(Where caller) {
    Guarded("MoreGames", [&] { Request("more_games", caller, [](AdsCalling& f, const std::string&) { f.MoreGames(); }); });
}

void AdsManager::RestrictAppOpen(Where caller) {
    Guarded("RestrictAppOpen", [&] {
        Request("restrict_app_open", caller, [](AdsCalling& f, const std::string&) { f.RestrictAppOpenOnClickedEvents(); });
    });
}

void AdsManager::RemoveAds(Where caller) {
    Guarded("RemoveAds", [&] { Request("remove_ads", caller, [](AdsCalling& f, const std::string&) { f.RemoveAds(); }); });
}

void AdsManager::BtnHaptics() { PlayHaptics(VibrationTypes::ButtonClick); }

void AdsManager::PlayHaptics(VibrationTypes vibrationType) {
    Guarded("PlayHaptics", [&] {
        // There is no default case, so a value outside the enumeration does nothing.
        switch (vibrationType) {
            case VibrationTypes::ButtonClick:
                Haptics::VibrateShort(50);
                break;
            case VibrationTypes::Normal:
                Haptics::VibrateShort(100);
                break;
            case VibrationTypes::Reward:
                Haptics::VibratePulse();
                break;
            case VibrationTypes::Strong:
                Haptics::Vibrate();
                break;
        }
    });
}

void AdsManager::Unload_Resources() {
    // Nothing is garbage collected here; resources are freed with their owners.
}

} // namespace hideout
