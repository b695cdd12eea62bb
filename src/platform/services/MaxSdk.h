/*
 * Offers a simulated mediation SDK as static calls and static events, with the data types in a
 * base class that both sides use. Interstitials are loaded, checked and shown by unit id, while
 * banners and MRECs are views that are created once and then shown, hidden or destroyed by unit
 * id. Advertisement events pass the unit id first, so one handler can serve several units.
 */
#pragma once
#include <map>
#include <string>

#include "platform/math/Rect.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/SdkEvent.h"

namespace hideout {

// The AppLovin MAX package (simulated).
class MaxSdkBase {
public:
    struct AdInfo {
        std::string AdUnitIdentifier;
        std::string AdFormat; // "INTER", "BANNER", "MREC"
        std::string NetworkName;
        std::string Placement;
        // Stays 0 except in the revenue events.
        double Revenue = 0;
        std::string RevenuePrecision = "estimated";
    };
    struct ErrorInfo {
        int Code = 0;
        std::string Message;
    };
    // Sent only after a successful start, with the flag true; a failed start raises no event.
    struct SdkConfiguration {
        bool IsSuccessfullyInitialized = false;
    };
    // Both position enums are converted through their numbers, so their order must stay the same
    // as each other's and the simulator's.
    enum class BannerPosition { TopLeft, TopCenter, TopRight, CenterLeft, BottomLeft, BottomCenter };
    enum class AdViewPosition { TopLeft, TopCenter, TopRight, CenterLeft, BottomLeft, BottomCenter };
};

class MaxSdk : public MaxSdkBase {
public:
    static void InitializeSdk();
    static bool IsInitialized();
    // Counts each InitializeSdk call, including those that start nothing.
    static int startRequests();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    // The unit must be ready; otherwise only the display-failed event follows. The custom data is
    // not used.
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                 const std::string& customData = "");

    // A banner starts loading when created and appears when shown. Before the SDK has started,
    // creating one does nothing and no event follows.
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    // Affects the reported layout only.
    static void SetBannerWidth(const std::string& adUnitId, float width);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    static Rect GetBannerLayout(const std::string& adUnitId); // density-independent pixels
    static float GetScreenDensity();

    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    // May be called while the view is still loading; it then appears when the load succeeds.
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void DestroyMRec(const std::string& adUnitId);

    static void ShowMediationDebugger();

    // What exists now (tests and the e2e look at it).
    struct AdView {
        bool mrec = false;
        bool loaded = false;
        // What the game asked for; the view is visible only when loaded is true as well.
        bool shown = false;
        // Set to 300 when an MREC is created.
        float widthDp = 320;
        // The simulator's number for this view, also used to match a load's answer to it.
        int view = 0;
    };
    static const std::map<std::string, AdView>& Views();
};

class MaxSdkCallbacks {
public:
    using AdInfo = MaxSdkBase::AdInfo;
    using ErrorInfo = MaxSdkBase::ErrorInfo;
    static SdkEvent<const MaxSdkBase::SdkConfiguration&> OnSdkInitializedEvent;
    struct Interstitial {
        static SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent, OnAdDisplayedEvent, OnAdHiddenEvent, OnAdClickedEvent,
            OnAdRevenuePaidEvent;
        static SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
        static SdkEvent<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    };
    struct Banner {
        static SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent, OnAdClickedEvent, OnAdRevenuePaidEvent,
            OnAdExpandedEvent, OnAdCollapsedEvent;
        static SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    };
    struct MRec {
        static SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent, OnAdClickedEvent, OnAdRevenuePaidEvent,
            OnAdExpandedEvent, OnAdCollapsedEvent;
        static SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    };
    // Every handler list's length, to see what was registered.
    static size_t HandlerCount();
};

} // namespace hideout
