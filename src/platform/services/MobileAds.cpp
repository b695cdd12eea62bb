/*
 * Simulates the Google Mobile Ads package and its consent flow over AdSimulator, with the start
 * state, the consent and the list of open banner views in one shared package. A loaded
 * interstitial is a shared object that keeps itself alive while showing; a banner view belongs to
 * its caller and protects pending callbacks with a weak token. Loads made before the start has
 * completed are answered with an error. The consent update sets the status, and the consent form
 * then acts on it.
 */
#include "platform/services/MobileAds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StaticReset.h"

namespace hideout::GoogleMobileAds {
namespace {

enum class Start { None, Starting, Started };

struct Package {
    Start start = Start::None;
    int startRequests = 0;
    uint64_t responses = 0;
    // This run's status. It stays Unknown until an update is answered, even if a stored consent
    // exists.
    ConsentStatus consent = ConsentStatus::Unknown;
    std::optional<ConsentStatus> stored; // from an earlier run on this device
    int updates = 0, forms = 0;
    // Not owned: a view adds itself when constructed and removes itself in Destroy.
    std::vector<BannerView*> live;
};
Package& package() {
    static Package p;
    return p;
}

// A new engine starts with the package not started and no consent; banner views still open stay listed.
const bool registered = StaticReset::Register([] {
    // Taken out before the package is replaced, because the views belong to their callers and
    // enter the list only in their constructor.
    auto live = package().live;
    package() = Package{};
    package().live = std::move(live);
});

AdSimulator& Sim() { return AdSimulator::Get(); }

// The number is raised before use, so the first response of an engine is "sim-admob-1".
ResponseInfo NextResponse() { return {"sim-admob-" + std::to_string(++package().responses), "AdMobAdapter"}; }

// The value is in millionths: a revenue of 0.0125 becomes 12500. Rounding keeps a product just
// under a whole number from losing one.
AdValue Paid(double revenue) {
    AdValue v;
    v.Precision = AdValue::PrecisionType::Estimated;
    v.Value = static_cast<int64_t>(std::llround(revenue * 1e6));
    return v;
}

// Bottom and BottomRight both become BottomCenter, and Center becomes CenterLeft, so different
// positions can land in the same place.
AdViewPosition ViewPosition(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return AdViewPosition::TopCenter;
        case AdPosition::TopLeft:
            return AdViewPosition::TopLeft;
        case AdPosition::TopRight:
            return AdViewPosition::TopRight;
        case AdPosition::BottomLeft:
            return AdViewPosition::BottomLeft;
        case AdPosition::Center:
            return AdViewPosition::CenterLeft;
        case AdPosition::Bottom:
        case AdPosition::BottomRight:
            return AdViewPosition::BottomCenter;
    }
    return AdViewPosition::TopCenter;
}

constexpr int kNotStartedCode = 0;

// Banner sizes are banners; the larger views are the native medium rectangles.
AdFormat ViewFormat(AdSize size) { return size.height <= 90 ? AdFormat::Banner : AdFormat::Native; }

// Calls a copy of a handler: the handler may destroy the view that holds it.
template <class F, class... A>
void Call(const F& handler, A&&... args) {
    F copy = handler;
    // A handler that was not set is skipped.
    if (copy) copy(std::forward<A>(args)...);
}

} // namespace

// A value outside the enumeration is also named "Unknown".
std::string_view PrecisionName(AdValue::PrecisionType precision) {
    switch (precision) {
        case AdValue::PrecisionType::Unknown:
            return "Unknown";
        case AdValue::PrecisionType::Estimated:
            return "Estimated";
        case AdValue::PrecisionType::PublisherProvided:
            return "PublisherProvided";
        case AdValue::PrecisionType::Precise:
            return "Precise";
    }
    return "Unknown";
}

void MobileAds::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
    ++package().startRequests;
    package().start = Start::Starting;
    const bool fails = Sim().settings().Of(AdNetwork::Admob).startFails;
    Sim().Post(AdSimulator::kStartSeconds, [fails, onComplete = std::move(onComplete)] {
        package().start = fails ? Start::None : Start::Started;
        InitializationStatus status;
        status.adapterStates["AdMobAdapter"] = "Ready";
        // A failed start still calls back, with null. The status is a local, so its pointer is
        // valid only during the call.
        if (onComplete) onComplete(fails ? nullptr : &status);
    });
}

// This setting and the next are accepted and ignored.
void MobileAds::SetiOSAppPauseOnBackground(bool) {}
void MobileAds::RaiseAdEventsOnUnityMainThread(bool) {}
bool MobileAds::initialized() { return package().start == Start::Started; }
int MobileAds::startRequests() { return package().startRequests; }

// The request is ignored. The callback gets either an advertisement or an error, with the other
// argument null, and the error is valid only during the call.
void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&,
                          std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)> done) {
    if (!MobileAds::initialized()) {
        Sim().Refuse(AdNetwork::Admob, AdFormat::Interstitial, kNotStartedCode, [done = std::move(done)] {
            const AdError error{kNotStartedCode, "The Mobile Ads SDK has not started"};
            if (done) done(nullptr, &error);
        });
        return;
    }
    Sim().Load(AdNetwork::Admob, AdFormat::Interstitial, [adUnitId, done = std::move(done)](bool ok, int code) {
        if (!ok) {
            const AdError error{code, "No fill"};
            if (done) done(nullptr, &error);
            return;
        }
        // It has to be owned by a shared_ptr, because Show calls shared_from_this.
        auto ad = std::make_shared<InterstitialAd>();
        ad->unit_ = adUnitId;
        ad->response_ = NextResponse();
        if (done) done(ad, nullptr);
    });
}

// Returns without any callback when the advertisement cannot be shown.
void InterstitialAd::Show() {
    if (!CanShowAd()) return;
    // Set before the request and not taken back if the simulator reports a failure.
    shown_ = true;
    AdSimulator::FullScreenCallbacks cb;
    // The showing advertisement lives until its last callback, whatever the game drops meanwhile.
    auto self = shared_from_this();
    cb.opened = [self] {
        Call(self->OnAdFullScreenContentOpened);
        Call(self->OnAdImpressionRecorded);
    };
    cb.paid = [self](double revenue) { Call(self->OnAdPaid, Paid(revenue)); };
    cb.closed = [self] { Call(self->OnAdFullScreenContentClosed); };
    cb.failedToShow = [self](int code) {
        Call(self->OnAdFullScreenContentFailed, AdError{code, "Another advertisement is showing"});
    };
    Sim().ShowFullScreen(AdNetwork::Admob, AdFormat::Interstitial, "default", std::move(cb));
}

// Opens the view at once but loads nothing. Its address goes into the live list, so the object
// must stay where it is until destroyed.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : unit_(std::move(adUnitId)), size_(size), position_(position) {
    const AdFormat format = ViewFormat(size);
    view_ = Sim().OpenView(AdNetwork::Admob, format, Vector2(static_cast<float>(size.width), static_cast<float>(size.height)),
                           ViewPosition(position));
    package().live.push_back(this);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // Destroy releases the token, which also happens in the destructor. A pending callback holds a
    // plain this pointer and must check the token before it touches a member.
    std::weak_ptr<bool> alive = alive_;
    if (!MobileAds::initialized()) {
        Sim().Refuse(AdNetwork::Admob, ViewFormat(size_), kNotStartedCode, [this, alive] {
            if (alive.expired()) return;
            loaded_ = false;
            Call(OnBannerAdLoadFailed, AdError{kNotStartedCode, "The Mobile Ads SDK has not started"});
        });
        return;
    }
    const AdFormat format = ViewFormat(size_);
    Sim().Load(AdNetwork::Admob, format, [this, alive, format](bool ok, int code) {
        if (alive.expired()) return;
        loaded_ = ok;
        if (!ok) {
            Call(OnBannerAdLoadFailed, AdError{code, "No fill"});
            return;
        }
        response_ = NextResponse();
        // A successful load makes the view visible without a call to Show.
        shown_ = true;
        Sim().ShowView(view_, true);
        Call(OnBannerAdLoaded);
        // The handler before may have destroyed the view, so the token is checked again ahead of
        // each further call.
        if (!alive.expired()) Call(OnAdImpressionRecorded);
        if (!alive.expired()) Call(OnAdPaid, Paid(Sim().settings().Of(AdNetwork::Admob, format).revenue));
    });
}

// A call before a load has succeeded is ignored and not remembered.
void BannerView::Show() {
    if (destroyed_ || !loaded_) return;
    shown_ = true;
    Sim().ShowView(view_, true);
}

void BannerView::Hide() {
    if (destroyed_) return;
    shown_ = false;
    Sim().ShowView(view_, false);
}

// May be called more than once; the destructor relies on that after an explicit call.
void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = shown_ = false;
    alive_.reset();
    // There may be no simulator any more, and the view must still leave the live list.
    if (AdSimulator* sim = AdSimulator::Find()) sim->CloseView(view_);
    auto& live = package().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The position is remembered even after Destroy, but only an open view is moved.
void BannerView::SetPosition(AdPosition position) {
    position_ = position;
    if (!destroyed_) Sim().MoveView(view_, ViewPosition(position));
}

// At a density of 2, a width of 320 gives 640 pixels.
float BannerView::GetWidthInPixels() const { return static_cast<float>(size_.width) * AdSimulator::Density(); }
float BannerView::GetHeightInPixels() const { return static_cast<float>(size_.height) * AdSimulator::Density(); }

// Constructing or destroying a view changes this list, so do not destroy views while iterating
// over it.
const std::vector<BannerView*>& BannerView::Live() { return package().live; }

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

void ConsentInformation::Update(const ConsentRequestParameters&, std::function<void(const FormError*)> onDone) {
    ++package().updates;
    // Captured at the request, so a setting changed during the wait has no effect on this update.
    const ConsentAnswer answer = Sim().settings().Of(AdNetwork::Admob).consent;
    Sim().Post(AdSimulator::kStartSeconds, [answer, onDone = std::move(onDone)] {
        Package& p = package();
        if (answer == ConsentAnswer::Error) {
            // The stored consent, if any, still stands.
            p.consent = p.stored.value_or(ConsentStatus::Unknown);
            const FormError error{1, "The consent information could not be updated"};
            if (onDone) onDone(&error);
            return;
        }
        // The emplace call returns the new value, so one statement sets both the stored and the
        // current status. Otherwise an earlier stored Obtained still counts, and an empty or
        // different stored value leads to Required.
        if (answer == ConsentAnswer::Obtained)
            p.consent = p.stored.emplace(ConsentStatus::Obtained);
        else
            p.consent = p.stored == ConsentStatus::Obtained ? ConsentStatus::Obtained : ConsentStatus::Required;
        if (onDone) onDone(nullptr);
    });
}

// Falls back to the stored consent only while the status is Unknown, so a stored Obtained allows
// requests before the first update. A status of Required is not overridden.
bool ConsentInformation::CanRequestAds() {
    const Package& p = package();
    const ConsentStatus now = p.consent == ConsentStatus::Unknown ? p.stored.value_or(ConsentStatus::Unknown) : p.consent;
    return now == ConsentStatus::Obtained || now == ConsentStatus::NotRequired;
}

// Has no such fallback: it can be Unknown while CanRequestAds is already true.
ConsentStatus ConsentInformation::consentStatus() { return package().consent; }

void ConsentInformation::Reset() {
    package().consent = ConsentStatus::Unknown;
    package().stored.reset();
}

// Leaves the current status as it is; an update or CanRequestAds takes the value into account.
void ConsentInformation::SetStoredForTests(ConsentStatus status) { package().stored = status; }
int ConsentInformation::updates() { return package().updates; }

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onDismissed) {
    const ConsentAnswer answer = Sim().settings().Of(AdNetwork::Admob).consent;
    // Decided at the call, so Update must have been answered first; with any status but Required
    // no form is counted.
    const bool required = package().consent == ConsentStatus::Required;
    if (required) ++package().forms;
    Sim().Post(required ? AdSimulator::kStartSeconds : 0, [answer, required, onDismissed = std::move(onDismissed)] {
        // Only the RequiredForm answer turns the form into consent, both for this run and as the
        // stored value. The dismissed handler runs with null either way.
        if (required && answer == ConsentAnswer::RequiredForm) {
            package().consent = ConsentStatus::Obtained;
            package().stored = ConsentStatus::Obtained;
        }
        if (onDismissed) onDismissed(nullptr);
    });
}

int ConsentForm::formsShown() { return package().forms; }

} // namespace hideout::GoogleMobileAds
