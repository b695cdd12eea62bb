/*
 * Shows the rating and offline dialogs through NativeDialogs and keeps the process-wide internet
 * flag up to date. Start sets off two independent paths: a delayed call to ShowRNow, and the
 * CheckConnectivity loop. The dialogs answer through events subscribed in OnEnable, and those
 * answers are only logged. adsDisabled follows VelaAds and, together with the stored purchase,
 * silences the connectivity check.
 */
#include "device/PopupView.h"

#include <exception>

#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/StaticReset.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/WebRequests.h"
#include "platform/services/LinkOpener.h"

namespace hideout {

// Defined here with its reset, so that every user of it links it.
bool PopupView::internet = true;

namespace {
const bool registered = StaticReset::Register([] { PopupView::internet = true; });
} // namespace

void PopupView::OnEnable() {
    NativeDialogs& dialogs = NativeDialogs::Current();
    dialogs.ratingAnswered.Subscribe(this, &PopupView::OnRatingAnswer);
    dialogs.yesNoAnswered.Subscribe(this, &PopupView::OnYesNoAnswer);
    dialogs.messageAnswered.Subscribe(this, &PopupView::OnMessageAnswer);
    VelaAds::OnDisableAdsChanged.Subscribe(this, &PopupView::OnDisableAdsChanged);
}

// Mirrors OnEnable: a subscription added there needs its removal here, or the event would keep a
// handler for a disabled object.
void PopupView::OnDisable() {
    NativeDialogs& dialogs = NativeDialogs::Current();
    dialogs.ratingAnswered.Unsubscribe(this, &PopupView::OnRatingAnswer);
    dialogs.yesNoAnswered.Unsubscribe(this, &PopupView::OnYesNoAnswer);
    dialogs.messageAnswered.Unsubscribe(this, &PopupView::OnMessageAnswer);
    VelaAds::OnDisableAdsChanged.Unsubscribe(this, &PopupView::OnDisableAdsChanged);
}

void PopupView::Start() {
    if (!IsInstance()) return;
    // Takes the status as it stands now; later changes arrive through OnDisableAdsChanged.
    adsDisabled = VelaAds::DisableAds == Status::Yes;
    Invoke("ShowRNow", kRateDelaySeconds, [this] { ShowRNow(); });
    StartTask([this] { return CheckConnectivity(); });
}

void PopupView::ShowRNow() {
    // The stored value is 0 until this has run once, so the first run only sets it to 1 and later
    // runs show the dialog.
    if (PlayerPrefs::GetInt(kCanShowRate, 0) != 0) {
        ShowNativeRating();
        return;
    }
    PlayerPrefs::SetInt(kCanShowRate, 1);
    PlayerPrefs::Save(); // a start that ends early still counts as the first one
}

void PopupView::ShowNativeRating() {
    try {
        OnRatePopUp();
    } catch (...) {}
}

std::string PopupView::StoreLink() {
    // Comes first because both links below are built from AdIds::Package.
    AdIds::EnsureLoaded();
    if (PlayerPrefs::GetInt(kAmazonAds, 0) == 1) return LinkOpener::WithQuery("amzn://apps/android", "p", AdIds::Package);
    std::string web = ServiceSettings::Current().storeWebUrl;
    while (!web.empty() && web.back() == '/') web.pop_back();
    // Trailing slashes were stripped above, so the base and the path meet with exactly one slash.
    return LinkOpener::WithQuery(web + "/store/apps/details", "id", AdIds::Package);
}

void PopupView::OnRatePopUp() {
    RatingDialog dialog;
    dialog.title = "Like this game?";
    dialog.message = "Please take a moment to rate it. Thanks for your support!";
    dialog.rateLabel = "Rate Now";
    dialog.remindLabel = "Later";
    dialog.declineLabel = "";
    dialog.storeLink = StoreLink();
    NativeDialogs::Current().ShowRating(dialog);
}

void PopupView::OnMessagePopUp() {
    MessageDialog dialog;
    dialog.kind = "offline";
    dialog.title = "No Internet!";
    dialog.message = "Please connect to internet and try again.";
    dialog.buttonLabel = "Retry";
    NativeDialogs::Current().ShowMessage(dialog);
}

// The live status and the stored purchase are separate sources, and either one is enough.
bool PopupView::RemoveAdsPurchased() const { return adsDisabled || PlayerPrefs::GetInt(VelaAds::Keys::AdsRemoved, 0) == 1; }

void PopupView::OnDisableAdsChanged(Status status) { adsDisabled = status == Status::Yes; }

void PopupView::OnRatingAnswer(NativeDialogs::RatingAnswer answer) {
    switch (answer) {
        case NativeDialogs::RatingAnswer::Rated:
            Log::Info("Rate Button pressed");
            break;
        case NativeDialogs::RatingAnswer::RemindLater:
            Log::Info("Remind Button pressed");
            break;
        case NativeDialogs::RatingAnswer::Declined:
            Log::Info("Declined Button pressed");
            break;
    }
}

void PopupView::OnYesNoAnswer(bool yes) { Log::Info(yes ? "Yes button pressed" : "No button pressed"); }

void PopupView::OnMessageAnswer() { Log::Info("Ok button Clicked"); }

// Runs without an end of its own. The wait starts after the request has finished, so a request
// that takes 5 seconds puts the next check about 7 seconds after the last.
Task<void> PopupView::CheckConnectivity() {
    WebRequestOptions options;
    options.connectTimeoutSeconds = connectTimeoutSeconds;
    options.totalTimeoutSeconds = totalTimeoutSeconds;
    options.maxBytes = 64 * 1024;
    while (true) {
        // With ads removed no request is made, and internet keeps its last value.
        if (!RemoveAdsPurchased()) {
            // No address configured: nothing to ask, so no notice either way.
            const std::string url = ServiceSettings::Current().connectivityUrl;
            const bool reachable = url.empty() || (co_await WebRequests::Fetch(url, options)).ok;
            if (reachable) {
                // Going back to true arms the notice again. For the results fail, fail, success,
                // fail, the dialog shows on the first and the fourth.
                internet = true;
            } else if (internet && !RemoveAdsPurchased()) {
                internet = false;
                ShowNoInternetDialog();
            }
        }
        co_await WaitSeconds(kCheckSeconds);
    }
}

} // namespace hideout
