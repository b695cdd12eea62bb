/*
 * Simulates a mediation SDK: static calls act on one shared package holding the start state, the
 * interstitial units and the views, and the simulator's later answers update it and raise static
 * events. Nothing loads until a start has succeeded. An interstitial goes from loading to ready
 * and is used up by a show; a banner or MREC view loads on creation and becomes visible once it is
 * both loaded and asked for. Callbacks find their unit again by id instead of holding references,
 * because units can disappear while a load is pending.
 */
#include "platform/services/MaxSdk.h"

#include "platform/core/StaticReset.h"

namespace hideout {

namespace {
using AdEvent = SdkEvent<const std::string&, const MaxSdkBase::AdInfo&>;
using ErrorEvent = SdkEvent<const std::string&, const MaxSdkBase::ErrorInfo&>;
} // namespace

// Defined here with their reset, so that every user of them links it.
SdkEvent<const MaxSdkBase::SdkConfiguration&> MaxSdkCallbacks::OnSdkInitializedEvent;
AdEvent MaxSdkCallbacks::Interstitial::OnAdLoadedEvent, MaxSdkCallbacks::Interstitial::OnAdDisplayedEvent,
    MaxSdkCallbacks::Interstitial::OnAdHiddenEvent, MaxSdkCallbacks::Interstitial::OnAdClickedEvent,
    MaxSdkCallbacks::Interstitial::OnAdRevenuePaidEvent;
ErrorEvent MaxSdkCallbacks::Interstitial::OnAdLoadFailedEvent;
SdkEvent<const std::string&, const MaxSdkBase::ErrorInfo&, const MaxSdkBase::AdInfo&>
    MaxSdkCallbacks::Interstitial::OnAdDisplayFailedEvent;
AdEvent MaxSdkCallbacks::Banner::OnAdLoadedEvent, MaxSdkCallbacks::Banner::OnAdClickedEvent,
    MaxSdkCallbacks::Banner::OnAdRevenuePaidEvent, MaxSdkCallbacks::Banner::OnAdExpandedEvent,
    MaxSdkCallbacks::Banner::OnAdCollapsedEvent;
ErrorEvent MaxSdkCallbacks::Banner::OnAdLoadFailedEvent;
AdEvent MaxSdkCallbacks::MRec::OnAdLoadedEvent, MaxSdkCallbacks::MRec::OnAdClickedEvent,
    MaxSdkCallbacks::MRec::OnAdRevenuePaidEvent, MaxSdkCallbacks::MRec::OnAdExpandedEvent,
    MaxSdkCallbacks::MRec::OnAdCollapsedEvent;
ErrorEvent MaxSdkCallbacks::MRec::OnAdLoadFailedEvent;

namespace {

// A failed start goes back from Starting to None, which lets a later request try again.
enum class Start { None, Starting, Started };

// Both flags false means not requested yet, used up by a show, or failed to load; in each case a
// new load is allowed.
struct Unit {
    bool loading = false, ready = false;
};

// Both maps are keyed by unit id. Banners and MRECs share the views map, so one id cannot hold
// both kinds at once.
struct Package {
    Start start = Start::None;
    int startRequests = 0;
    std::map<std::string, Unit> interstitials;
    std::map<std::string, MaxSdk::AdView> views;
};
Package& package() {
    static Package p;
    return p;
}

void ClearCallbacks() {
    using C = MaxSdkCallbacks;
    C::OnSdkInitializedEvent.Clear();
    // These fifteen events share one signature and fit one list; the rest are cleared singly. An
    // event missing here would keep its handlers across a reset.
    for (auto* e : {&C::Interstitial::OnAdLoadedEvent, &C::Interstitial::OnAdDisplayedEvent, &C::Interstitial::OnAdHiddenEvent,
                    &C::Interstitial::OnAdClickedEvent, &C::Interstitial::OnAdRevenuePaidEvent, &C::Banner::OnAdLoadedEvent,
                    &C::Banner::OnAdClickedEvent, &C::Banner::OnAdRevenuePaidEvent, &C::Banner::OnAdExpandedEvent,
                    &C::Banner::OnAdCollapsedEvent, &C::MRec::OnAdLoadedEvent, &C::MRec::OnAdClickedEvent,
                    &C::MRec::OnAdRevenuePaidEvent, &C::MRec::OnAdExpandedEvent, &C::MRec::OnAdCollapsedEvent})
        e->Clear();
    C::Interstitial::OnAdLoadFailedEvent.Clear();
    C::Interstitial::OnAdDisplayFailedEvent.Clear();
    C::Banner::OnAdLoadFailedEvent.Clear();
    C::MRec::OnAdLoadFailedEvent.Clear();
}

// A new engine starts with the package not started, no units and no handlers.
const bool registered = StaticReset::Register([] {
    package() = Package{};
    ClearCallbacks();
});

AdSimulator& Sim() { return AdSimulator::Get(); }

// Converts by number, so the simulator's enumerators must stand in the same order as those of the
// two position enums in MaxSdkBase.
AdViewPosition Place(int p) { return static_cast<AdViewPosition>(p); }

// Revenue stays 0 except in the events that report a payment; the placement is left empty.
MaxSdkBase::AdInfo Info(const std::string& unit, const char* format, double revenue = 0) {
    MaxSdkBase::AdInfo info;
    info.AdUnitIdentifier = unit;
    info.AdFormat = format;
    info.NetworkName = "AppLovin";
    info.Revenue = revenue;
    return info;
}

// The amount set for a view format, read when the load is answered. Interstitials get theirs from
// the simulator's paid callback instead.
double Revenue(AdFormat format) { return Sim().settings().Of(AdNetwork::Max, format).revenue; }

// Creates and loads a banner or MREC view; its answer is dropped if the view is gone by then.
void CreateView(const std::string& unit, bool mrec, int position) {
    // A second create for an existing id is ignored: the first view keeps its kind and position,
    // and no new load starts.
    if (package().start != Start::Started || package().views.count(unit)) return;
    const AdFormat format = mrec ? AdFormat::Mrec : AdFormat::Banner;
    const Vector2 size = mrec ? Vector2(300, 250) : Vector2(320, 50);
    MaxSdk::AdView view;
    view.mrec = mrec;
    // Starts at the width of the opened view, 320 for a banner and 300 for an MREC.
    view.widthDp = size.x;
    view.view = Sim().OpenView(AdNetwork::Max, format, size, Place(position));
    package().views[unit] = view;
    // Kept by value so that the answer can tell which view it was meant for.
    const int id = view.view;
    Sim().Load(AdNetwork::Max, format, [unit, mrec, format, id](bool ok, int code) {
        auto it = package().views.find(unit);
        // The unit id alone is not enough: a unit destroyed and created again during the load has
        // the same key but another view. If view 3 was replaced by view 4, the answer for 3 must
        // not mark 4 as loaded.
        if (it == package().views.end() || it->second.view != id) return;
        const char* name = mrec ? "MREC" : "BANNER";
        if (!ok) {
            // The view stays listed as not loaded after a failure, so it has to be destroyed
            // before the same id can be created and loaded again.
            const MaxSdkBase::ErrorInfo error{code, "No fill"};
            (mrec ? MaxSdkCallbacks::MRec::OnAdLoadFailedEvent : MaxSdkCallbacks::Banner::OnAdLoadFailedEvent).Raise(unit, error);
            return;
        }
        it->second.loaded = true;
        // A show request made during the load was only recorded, so it is carried out here.
        if (it->second.shown) Sim().ShowView(id, true);
        (mrec ? MaxSdkCallbacks::MRec::OnAdLoadedEvent : MaxSdkCallbacks::Banner::OnAdLoadedEvent).Raise(unit, Info(unit, name));
        // A handler of the loaded event may have destroyed the view. The id is looked up afresh,
        // as the iterator may no longer be valid, and a view that is gone reports no revenue.
        if (package().views.count(unit))
            (mrec ? MaxSdkCallbacks::MRec::OnAdRevenuePaidEvent : MaxSdkCallbacks::Banner::OnAdRevenuePaidEvent)
                .Raise(unit, Info(unit, name, Revenue(format)));
    });
}

// Records the wish even while the view is still loading. With shown true and loaded false the
// simulator is told false, and the load's answer makes the view visible later. Unknown ids are
// ignored.
void ShowView(const std::string& unit, bool shown) {
    auto it = package().views.find(unit);
    if (it == package().views.end()) return;
    it->second.shown = shown;
    Sim().ShowView(it->second.view, shown && it->second.loaded);
}

void DestroyView(const std::string& unit) {
    auto it = package().views.find(unit);
    if (it == package().views.end()) return;
    // The entry is removed even when there is no simulator left to close the view in.
    if (AdSimulator* sim = AdSimulator::Find()) sim->CloseView(it->second.view);
    package().views.erase(it);
}

} // namespace

void MaxSdk::InitializeSdk() {
    // Counted ahead of the guard, so repeated requests are visible in the count although they
    // start nothing.
    ++package().startRequests;
    if (package().start != Start::None) return;
    package().start = Start::Starting;
    // Fixed at the time of the request; a later change of the setting applies to the next start.
    const bool fails = Sim().settings().Of(AdNetwork::Max).startFails;
    Sim().Post(AdSimulator::kStartSeconds, [fails] {
        // A start that fails never reports: the SDK stays unstarted.
        if (fails) {
            package().start = Start::None;
            return;
        }
        package().start = Start::Started;
        // Raised after the state has become Started, since banners and loads requested by a
        // handler would otherwise be ignored.
        MaxSdkCallbacks::OnSdkInitializedEvent.Raise(SdkConfiguration{true});
    });
}

bool MaxSdk::IsInitialized() { return package().start == Start::Started; }
int MaxSdk::startRequests() { return package().startRequests; }

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    if (!IsInitialized()) return;
    // The first load of an id creates its entry with both flags false.
    Unit& u = package().interstitials[adUnitId];
    if (u.loading || u.ready) return;
    u.loading = true;
    Sim().Load(AdNetwork::Max, AdFormat::Interstitial, [adUnitId](bool ok, int code) {
        // Looked up again instead of capturing the reference above, which a reset during the load
        // would leave dangling.
        Unit& unit = package().interstitials[adUnitId];
        // The flags change before the event, so a failure handler can ask for the next load at
        // once.
        unit.loading = false;
        unit.ready = ok;
        if (ok)
            MaxSdkCallbacks::Interstitial::OnAdLoadedEvent.Raise(adUnitId, Info(adUnitId, "INTER"));
        else
            MaxSdkCallbacks::Interstitial::OnAdLoadFailedEvent.Raise(adUnitId, ErrorInfo{code, "No fill"});
    });
}

// Uses find so that asking about an unknown id does not add it to the map.
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
    auto it = package().interstitials.find(adUnitId);
    return IsInitialized() && it != package().interstitials.end() && it->second.ready;
}

// The custom data is ignored. A ready unit is marked as used before the show is requested, so it
// needs a new load even if the simulator then turns the show down.
void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
    if (!IsInterstitialReady(adUnitId)) {
        // The failure goes through the simulator with a delay of 0 and is not raised directly by
        // this call.
        Sim().Post(0, [adUnitId] {
            MaxSdkCallbacks::Interstitial::OnAdDisplayFailedEvent.Raise(adUnitId, ErrorInfo{-23, "Not ready"},
                                                                        Info(adUnitId, "INTER"));
        });
        return;
    }
    package().interstitials[adUnitId].ready = false;
    AdSimulator::FullScreenCallbacks cb;
    cb.opened = [adUnitId] { MaxSdkCallbacks::Interstitial::OnAdDisplayedEvent.Raise(adUnitId, Info(adUnitId, "INTER")); };
    cb.paid = [adUnitId](double revenue) {
        MaxSdkCallbacks::Interstitial::OnAdRevenuePaidEvent.Raise(adUnitId, Info(adUnitId, "INTER", revenue));
    };
    cb.closed = [adUnitId] { MaxSdkCallbacks::Interstitial::OnAdHiddenEvent.Raise(adUnitId, Info(adUnitId, "INTER")); };
    cb.failedToShow = [adUnitId](int code) {
        MaxSdkCallbacks::Interstitial::OnAdDisplayFailedEvent.Raise(adUnitId, ErrorInfo{code, "Another advertisement is showing"},
                                                                    Info(adUnitId, "INTER"));
    };
    // An empty placement is passed on as "default".
    Sim().ShowFullScreen(AdNetwork::Max, AdFormat::Interstitial, placement.empty() ? "default" : placement, std::move(cb));
}

// The position travels as a number because banners and MRECs use different enum types; TopRight is
// 2 in both.
void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    CreateView(adUnitId, false, static_cast<int>(position));
}
// Changes only the width that GetBannerLayout reports, not the view opened in the simulator.
// Unknown ids are ignored.
void MaxSdk::SetBannerWidth(const std::string& adUnitId, float width) {
    if (auto it = package().views.find(adUnitId); it != package().views.end()) it->second.widthDp = width;
}
void MaxSdk::ShowBanner(const std::string& adUnitId) { ShowView(adUnitId, true); }
void MaxSdk::HideBanner(const std::string& adUnitId) { ShowView(adUnitId, false); }
void MaxSdk::DestroyBanner(const std::string& adUnitId) { DestroyView(adUnitId); }

// An unknown id gives an empty rectangle. A new banner gives 320 by 50, and after
// SetBannerWidth(id, 400) it gives 400 by 50; the origin is 0, 0 in either case.
Rect MaxSdk::GetBannerLayout(const std::string& adUnitId) {
    auto it = package().views.find(adUnitId);
    const float width = it == package().views.end() ? 0.0f : it->second.widthDp;
    const float height = it == package().views.end() ? 0.0f : 50.0f;
    return Rect(0, 0, width, height);
}

float MaxSdk::GetScreenDensity() { return AdSimulator::Density(); }

void MaxSdk::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(adUnitId, true, static_cast<int>(position));
}
void MaxSdk::ShowMRec(const std::string& adUnitId) { ShowView(adUnitId, true); }
void MaxSdk::HideMRec(const std::string& adUnitId) { ShowView(adUnitId, false); }
void MaxSdk::DestroyMRec(const std::string& adUnitId) { DestroyView(adUnitId); }

// Does nothing in the simulation.
void MaxSdk::ShowMediationDebugger() {}

// This is the live map, not a snapshot: later calls and load answers change it, so copy what must
// be kept.
const std::map<std::string, MaxSdk::AdView>& MaxSdk::Views() { return package().views; }

// Adds up the same events that ClearCallbacks empties; a new event belongs in both.
size_t MaxSdkCallbacks::HandlerCount() {
    return OnSdkInitializedEvent.count() + Interstitial::OnAdLoadedEvent.count() + Interstitial::OnAdDisplayedEvent.count() +
           Interstitial::OnAdHiddenEvent.count() + Interstitial::OnAdClickedEvent.count() +
           Interstitial::OnAdRevenuePaidEvent.count() + Interstitial::OnAdLoadFailedEvent.count() +
           Interstitial::OnAdDisplayFailedEvent.count() + Banner::OnAdLoadedEvent.count() + Banner::OnAdClickedEvent.count() +
           Banner::OnAdRevenuePaidEvent.count() + Banner::OnAdExpandedEvent.count() + Banner::OnAdCollapsedEvent.count() +
           Banner::OnAdLoadFailedEvent.count() + MRec::OnAdLoadedEvent.count() + MRec::OnAdClickedEvent.count() +
           MRec::OnAdRevenuePaidEvent.count() + MRec::OnAdExpandedEvent.count() + MRec::OnAdCollapsedEvent.count() +
           MRec::OnAdLoadFailedEvent.count();
}

} // namespace hideout
