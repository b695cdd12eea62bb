#pragma once
#include <string>

#include "base/VelaCore.h"
#include "base/VelaSingleton.h"
#include "platform/core/Task.h"
#include "platform/services/NativeDialogs.h"

namespace hideout {

// Asks for a store rating on every start but the first (3 game seconds in), and tells the user
// once per loss of connectivity that the device is offline, while advertising is on. The
// connectivity check is a web request to the build's connectivity address every 2 game seconds.
class PopupView : public VelaSingleton<PopupView> {
public:
    using Status = Vela::Core::Status;

    static constexpr const char* kCanShowRate = "CanShowRate";
    static constexpr const char* kAmazonAds = "AmazonAds";
    static constexpr float kRateDelaySeconds = 3.0f;
    static constexpr double kCheckSeconds = 2.0;

    // Online at the last check (process-wide).
    static bool internet;
    bool adsDisabled = false;
    // Time limits of each connectivity request.
    double connectTimeoutSeconds = 3.0;
    double totalTimeoutSeconds = 5.0;

    void ShowRNow();
    void ShowNativeRating();
    void OnRatePopUp();
    void OnMessagePopUp();
    void ShowNoInternetDialog() { OnMessagePopUp(); }
    bool RemoveAdsPurchased() const;
    void OnDisableAdsChanged(Status status);
    // The store page the rating dialog links to.
    static std::string StoreLink();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnRatingAnswer(NativeDialogs::RatingAnswer answer);
    void OnYesNoAnswer(bool yes);
    void OnMessageAnswer();
    Task<void> CheckConnectivity();
};

} // namespace hideout
