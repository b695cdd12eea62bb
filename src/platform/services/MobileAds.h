#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/AdSimulator.h"

namespace hideout::GoogleMobileAds {

struct AdError {
    int code = 0;
    std::string message;
};

struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
    PrecisionType Precision = PrecisionType::Unknown;
    int64_t Value = 0; // micro-units of the currency
    std::string CurrencyCode = "USD";
};
std::string_view PrecisionName(AdValue::PrecisionType precision); // "Unknown", "Estimated", ...

struct ResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
};

struct InitializationStatus {
    std::map<std::string, std::string> adapterStates; // adapter class name -> state
};

struct AdRequest {};

// The AdMob package (simulated): the SDK start, interstitials and banner views.
class MobileAds {
public:
    // Starts the SDK; `onComplete` on a later frame, with no status when the start failed.
    static void Initialize(std::function<void(const InitializationStatus*)> onComplete);
    static void SetiOSAppPauseOnBackground(bool pause);
    static void RaiseAdEventsOnUnityMainThread(bool mainThread);
    static bool initialized();
    static int startRequests(); // how often the SDK was asked to start
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    // Loads an interstitial; `done` on a later frame with the advertisement or the error. Before
    // the SDK has started every load fails.
    static void Load(const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)> done);

    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Show();
    void Destroy() { destroyed_ = true; }
    ResponseInfo GetResponseInfo() const { return response_; }
    const std::string& adUnitId() const { return unit_; }

    std::function<void()> OnAdFullScreenContentOpened, OnAdFullScreenContentClosed, OnAdImpressionRecorded, OnAdClicked;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdValue&)> OnAdPaid;

private:
    std::string unit_;
    ResponseInfo response_;
    bool shown_ = false, destroyed_ = false;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    int width = 320, height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
};

// A banner view: loads when asked, shows itself once loaded (until hidden), refreshes never.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition position);
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    ResponseInfo GetResponseInfo() const { return response_; }
    const std::string& adUnitId() const { return unit_; }
    bool loaded() const { return loaded_; }
    bool shown() const { return shown_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }

    std::function<void()> OnBannerAdLoaded, OnAdFullScreenContentOpened, OnAdFullScreenContentClosed, OnAdClicked,
        OnAdImpressionRecorded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;

    // Every view that exists and is not destroyed (tests and the e2e look at them).
    static const std::vector<BannerView*>& Live();

private:
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    ResponseInfo response_;
    int view_ = 0;
    bool loaded_ = false, shown_ = false, destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The consent platform (simulated): the stored consent lasts for the run.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
std::string_view ConsentStatusName(ConsentStatus status);

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};
struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

class ConsentInformation {
public:
    static void Update(const ConsentRequestParameters& request, std::function<void(const FormError*)> onDone);
    static bool CanRequestAds();
    static ConsentStatus consentStatus();
    static void Reset();
    // The consent stored on the device from an earlier run (tests).
    static void SetStoredForTests(ConsentStatus status);
    static int updates();
};

class ConsentForm {
public:
    // Shows the form if the update found it required; `onDismissed` once the user has answered.
    static void LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onDismissed);
    static int formsShown();
};

} // namespace hideout::GoogleMobileAds
