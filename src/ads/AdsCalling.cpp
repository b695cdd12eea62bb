/*
 * Decides whether an advertisement may show and which network supplies it, and records the outcome
 * in the trace. A request opens a DecisionScope, the checks beneath it fill in gate and result
 * through Decide, and the outermost scope writes one event on closing. Interstitials try the
 * region's single network or the three-place order, then an in-house promotion; a rewarded request
 * with no video grants the reward anyway. An attempt marks the timer as playing and blocks
 * app-open advertisements, and EndAttemptWithoutShow undoes both. Delays run in real time, because
 * prompts and callers may stop the game's clock.
 */
#include "ads/AdsCalling.h"

#include <cmath>

#include "ads/AdsManager.h"
#include "ads/NativeRatingSeam.h"
#include "ads/banners/HideBanner.h"
#include "ads/banners/HideBannerHandler.h"
#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/pacing/AdLoadingPrompt.h"
#include "ads/pacing/TimerAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/UrlRules.h"
#include "platform/services/LinkOpener.h"

namespace hideout {

using Vela::Core::AdProvider;
using Vela::Core::AdsPercentage;
using Vela::Core::BannerType;
using Vela::Core::Status;
using Keys = VelaAds::Keys;

// Defined here with their reset, so that every user of them links it.
AdsCalling::Callback AdsCalling::Reward;
Event<bool> AdsCalling::onGamePaused;
int AdsCalling::callCount = 0;

namespace {

// No reward pending, no pause listener and no share count carry over to the next run.
const bool registered = StaticReset::Register([] {
    AdsCalling::Reward = nullptr;
    AdsCalling::onGamePaused.Clear();
    AdsCalling::callCount = 0;
});

void Skipped(const char* call, const char* what) {
    Log::Warning(std::string("[Vela Ads] AdsCalling.") + call + ": no " + what + "; skipped");
}

TimerAdManager* Timer(const char* call) {
    TimerAdManager* timer = TimerAdManager::Instance();
    if (!timer) Skipped(call, "TimerAdManager");
    return timer;
}

} // namespace

// Opens a decision for a request unless one is open (an inner call joins the outer request);
// the one that opened it writes it when it ends.
class AdsCalling::DecisionScope {
public:
    // A joining scope drops its own kind and caller. When ShowAds calls InterstitialAds, the
    // single event keeps the caller given to ShowAds, while the inner Decide calls still set its
    // gate and result.
    DecisionScope(AdsCalling& facade, std::string_view kind, std::string_view caller) : facade_(facade) {
        if (facade_.decision_) return;
        owner_ = true;
        facade_.decision_ = Decision{std::string(kind), std::string(caller), "", "", ""};
    }
    ~DecisionScope() {
        if (!owner_) return;
        const Decision& d = *facade_.decision_;
        // With no network chosen, the event carries a JSON null rather than an empty string.
        nlohmann::ordered_json network = d.network.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(d.network);
        Trace::Emit("ad_decision",
                    {{"kind", d.kind}, {"caller", d.caller}, {"gate", d.gate}, {"network", network}, {"result", d.result}});
        // Clearing the decision lets the next request open its own; while one is set, every new
        // scope joins it.
        facade_.decision_.reset();
    }
    // The request goes on later (after a wait): nothing is written now.
    void Defer() {
        // An inner scope cannot drop the outer request's decision. For the owner, giving up
        // ownership keeps the destructor from reading the decision cleared here.
        if (!owner_) return;
        owner_ = false;
        facade_.decision_.reset();
    }
    DecisionScope(const DecisionScope&) = delete;
    DecisionScope& operator=(const DecisionScope&) = delete;

private:
    AdsCalling& facade_;
    bool owner_ = false;
};

// The last call wins for gate and result, so a fallback replaces the reason noted before it:
// "order"/"loading" becomes "in_house"/"in_house" once a promotion shows. An empty network keeps
// the one already noted. With no open decision this does nothing.
void AdsCalling::Decide(std::string_view gate, std::string_view result, std::string_view network) {
    if (!decision_) return;
    decision_->gate = gate;
    decision_->result = result;
    if (!network.empty()) decision_->network = network;
}

void AdsCalling::DecideNetwork(std::string_view network) {
    if (decision_) decision_->network = network;
}

void AdsCalling::Start() {
    LookUpAdapters();
    Prompt();
}

// The lookup is repeated for as long as no prompt is held, so one created after Start is still
// found. The result can be null.
AdLoadingPrompt* AdsCalling::Prompt() {
    if (!_AdLoadingPrompt) _AdLoadingPrompt = AdLoadingPrompt::Instance();
    return _AdLoadingPrompt.get();
}

void AdsCalling::ShowPrompt(bool show) {
    if (AdLoadingPrompt* prompt = Prompt()) prompt->ShowPanel(show, kPromptCountdown);
}

void AdsCalling::LookUpAdapters() {
    // The adapters stand in the settings holder's network map (stand-ins until they are built),
    // which may be made after our first frame: a missing one is looked up again when needed.
    if (_AdmobAdsManager && _AppLovinAdsManager && _LevelPlayAdsManager) return;
    // Only empty places are filled; a reference once taken is kept, even if the settings holder
    // later changes its own.
    if (VelaAds* ads = VelaAds::Instance()) {
        if (!_AdmobAdsManager) _AdmobAdsManager = ads->_AdmobAdsManager;
        if (!_AppLovinAdsManager) _AppLovinAdsManager = ads->_AppLovinAdsManager;
        if (!_LevelPlayAdsManager) _LevelPlayAdsManager = ads->_LevelPlayAdsManager;
    }
}

// Looks the adapters up first, so a reference to one of this object's members may be filled in
// during the call. A null result has already been logged under the caller's name; callers need
// only skip their own step.
AdNetworkAdapter* AdsCalling::Adapter(const AdNetworkRef& ref, const char* what, const char* call) {
    LookUpAdapters();
    AdNetworkAdapter* adapter = AdNetworkAdapter::Of(ref);
    if (!adapter) Skipped(call, what);
    return adapter;
}

// ---- interstitials ------------------------------------------------------------------------------

void AdsCalling::ShowAds(std::string_view caller) {
    DecisionScope scope(*this, "interstitial", caller);
    TimerAdManager* timer = TimerAdManager::Instance();
    if (!timer) Log::Warning("[Vela Ads] AdsCalling.ShowAds: no TimerAdManager; cooldown not checked");
    // The cooldown is checked before CanShowInterstitialAd, so a request refused here uses up
    // neither a grace miss nor a turn of the share count.
    if (timer && timer->IsInCoolDown) {
        AdsManager::Analytics("Ad Skipped Due To Timer Ad");
        Decide("cooldown", "skipped");
        return;
    }
    if (CanShowInterstitialAd()) InterstitialAds(false);
}

// This check changes state, so call it once per request. Until ShowAds is stored as 1, each call
// uses up one grace miss: with AdsMissCount at 2, two requests are skipped (2 to 1, 1 to 0), and
// the third stores the flag and goes on to the share check.
bool AdsCalling::CanShowInterstitialAd() {
    if (!FirstAdNetwork || !SecondAdNetwork || !ThirdAdNetwork) {
        Decide("no_order", "skipped");
        return false;
    }
    if (NoAdsPurchased()) {
        Decide("ads_removed", "skipped");
        return false;
    }
    if (PlayerPrefs::GetInt(Keys::ShowAds, 0) == 0) {
        if (VelaAds::AdsMissCount != 0) {
            --VelaAds::AdsMissCount;
            Decide("grace", "skipped");
            return false;
        }
        PlayerPrefs::SetInt(Keys::ShowAds, 1);
        PlayerPrefs::Save();
    }
    if (VelaAds::AdsPercentage == AdsPercentage::P100) return true;
    // Below P100 every other request passes: counts 0, 2 and 4 go on, 1 and 3 are skipped. The
    // count advances only for requests that get this far.
    const int remembered = callCount++;
    if (remembered % 2 != 0) {
        Decide("share", "skipped");
        return false;
    }
    return true;
}

// Returns true once the network has been told to show, which ends the caller's walk through the
// order. An empty place or a network with nothing loaded returns false, so the next place is
// tried.
bool AdsCalling::ShowFromOrder(const AdNetworkRef& network, int place) {
    if (!network || !network->IsInterstitialLoaded()) return false;
    const std::string name(network.Name());
    switch (place) {
        case 0:
            Log::Info("<color=yellow>[AdNetwork] FIRST  Network: " + name + "</color>");
            Log::Info("<color=yellow><b> FIRST INT SHOWN </b></color>");
            break;
        case 1:
            Log::Info("<color=yellow>[AdNetwork] SECOND Network: " + name + "</color>");
            Log::Info("<color=yellow><b> SECOND INT SHOWN </b></color>");
            break;
        default:
            Log::Info("<color=yellow><b> THIRD APPLOVIN INT SHOWN </b></color>");
            break;
    }
    network->ShowInterstitial();
    return true;
}

// Makes the attempt itself and checks neither purchase, grace, share nor cooldown; its callers do
// that first. The cooldown starts only if a network or an in-house promotion was shown, so a
// failed attempt does not hold back the next request.
void AdsCalling::InterstitialAds(bool ForceLevelPlay) {
    DecisionScope scope(*this, "interstitial", "AdsCalling::InterstitialAds");
    Log::Info("InterCalled");
    LookUpAdapters();
    // The app-open block and the timer's playing mark set here stay on when a network shows. On
    // the in-house path, InHouseAds clears both whether or not a promotion appears.
    RestrictAppOpen();
    TimerAdPause();
    // A region picks one network; when it has nothing ready it is asked to load and the in-house
    // promotion stands in.
    auto regionRule = [&](const char* gate, const AdNetworkRef& ref) {
        AdNetworkAdapter* adapter =
            Adapter(ref, ref == _LevelPlayAdsManager ? "LevelPlayAdsManager" : "AppLovinAdsManager", "InterstitialAds");
        DecideNetwork(ref.Name());
        if (adapter && adapter->IsInterstitialLoaded()) {
            Decide(gate, "shown");
            adapter->ShowInterstitial();
            CoolDown();
            return;
        }
        Decide(gate, "loading");
        // The load serves a later request; this one goes straight on to the in-house promotion,
        // whose Decide call replaces the region's gate.
        if (adapter) adapter->LoadAds();
        if (InHouseAds()) CoolDown();
    };
    // A region ends the attempt here even if its adapter is missing: the pointer is non-null
    // whenever a region applies, so the ordinary order is never tried as a fallback.
    if (const AdNetworkRef* region = RegionNetwork())
        return regionRule(RegionProvider() == AdProvider::IronSource ? "china" : "russia", *region);

    AssignAdNetwork(ForceLevelPlay);
    const char* gate = ForceLevelPlay ? "forced_order" : "order";
    const AdNetworkRef order[] = {FirstAdNetwork, SecondAdNetwork, ThirdAdNetwork};
    for (int place = 0; place < 3; ++place) {
        if (ShowFromOrder(order[place], place)) {
            Decide(gate, "shown", order[place].Name());
            CoolDown();
            return;
        }
    }
    Decide(gate, "loading");
    // All adapters are asked to load, whatever their place in the order, so that any of them may
    // be ready next time.
    for (const auto* ref : {&_LevelPlayAdsManager, &_AppLovinAdsManager, &_AdmobAdsManager})
        if (AdNetworkAdapter* adapter = AdNetworkAdapter::Of(*ref)) adapter->LoadAds();
    if (InHouseAds()) CoolDown();
}

// Sets the order held by this object; the VelaAds order is not touched. Unforced, it copies the
// VelaAds order afresh. Forced, it moves LevelPlay to the front and keeps the others in sequence:
// Admob, LevelPlay, Max becomes LevelPlay, Admob, Max. A forced order stays in these members until
// the next unforced call.
void AdsCalling::AssignAdNetwork(bool ForceLevelPlay) {
    if (!ForceLevelPlay) {
        FirstAdNetwork = VelaAds::FirstAdNetwork;
        SecondAdNetwork = VelaAds::SecondAdNetwork;
        ThirdAdNetwork = VelaAds::ThirdAdNetwork;
    } else {
        LookUpAdapters();
        AdNetworkRef rest[2];
        int n = 0;
        // The limit on n guards the two-element array: if LevelPlay is not among the current
        // three, all of them would match, and the third is left out.
        for (const AdNetworkRef& ref : {FirstAdNetwork, SecondAdNetwork, ThirdAdNetwork})
            if (ref && !(ref == _LevelPlayAdsManager) && n < 2) rest[n++] = ref;
        FirstAdNetwork = _LevelPlayAdsManager;
        SecondAdNetwork = rest[0];
        ThirdAdNetwork = rest[1];
    }
    DebugNetworkOrder();
}

// Ends the attempt on both paths and returns whether a promotion was shown, which callers use to
// decide on the cooldown. Banners are taken down first, but only if in-house promotions are
// switched on.
bool AdsCalling::InHouseAds() {
    if (InhouseDisabled()) {
        Decide("in_house_off", "no_fill");
        EndAttemptWithoutShow();
        return false;
    }
    HideBanner();
    CanShowAppOpen = true;
    const bool shown = hideout::InHouseAds::Current().ShowInHouseAd(InHousePlacement::InHouseAd);
    Decide("in_house", shown ? "in_house" : "no_fill");
    // The in-house advertisement never tells the timer it closed: the timer counts on.
    EndAttemptWithoutShow();
    return shown;
}

// China is tested first, so it wins if both region flags are stored.
std::optional<AdProvider> AdsCalling::RegionProvider() const {
    if (IsInChina()) return AdProvider::IronSource;
    if (IsInRussia()) return AdProvider::Max;
    return std::nullopt;
}

const Vela::Core::AdNetworkRef* AdsCalling::RegionNetwork() {
    LookUpAdapters();
    const auto region = RegionProvider();
    // Null means that no region applies. A non-null pointer may still lead to an empty reference,
    // when the region's adapter has not been found.
    if (!region) return nullptr;
    return *region == AdProvider::IronSource ? &_LevelPlayAdsManager : &_AppLovinAdsManager;
}

// Outside the two regions any network may show; inside one, only that region's. A purchase closes
// it for all.
bool AdsCalling::MayShowInterstitialFrom(AdProvider network) const {
    if (NoAdsPurchased()) return false;
    const auto region = RegionProvider();
    return !region || *region == network;
}

// A dry run of InterstitialAds(false) that changes no counter and records no decision; keep the
// two in step. It reads the VelaAds order rather than this object's, because the attempt will copy
// that order before trying it.
bool AdsCalling::InterstitialWouldShow() {
    auto ready = [](const AdNetworkRef& ref) { return ref && ref->IsInterstitialLoaded(); };
    const AdNetworkRef* region = RegionNetwork();
    const bool network =
        region ? ready(*region)
               : ready(VelaAds::FirstAdNetwork) || ready(VelaAds::SecondAdNetwork) || ready(VelaAds::ThirdAdNetwork);
    return network || (!InhouseDisabled() && hideout::InHouseAds::Current().CanShow(InHousePlacement::InHouseAd));
}

bool AdsCalling::InterstitialUnderWay() const {
    return PersistentTask.IsRunning() || hideout::InHouseAds::Current().IsShowing(InHousePlacement::InHouseAd);
}

void AdsCalling::CoolDown() {
    if (TimerAdManager* timer = TimerAdManager::Instance()) timer->StartCoolDown();
}

void AdsCalling::EndAttemptWithoutShow() {
    // Undoes the mark set by TimerAdPause. No advertisement will report that it closed, so without
    // this the timer would go on treating one as playing.
    if (TimerAdManager* timer = TimerAdManager::Instance()) timer->IsAdPlaying = false;
    CanShowAppOpen = true;
}

// One persistent run at a time: a second request is recorded as skipped and is not queued. The
// time argument is unused.
void AdsCalling::PersistentShowAds(float /*time*/, bool AdLoadingPanel, bool MustCall, std::string_view caller) {
    if (PersistentTask.IsRunning()) {
        DecisionScope scope(*this, "persistent_interstitial", caller);
        Decide("persistent_running", "skipped");
        return;
    }
    // The caller's name is copied into a string, because the view may no longer be valid when the
    // run resumes after its waits.
    PersistentTask = StartTask(
        [this, AdLoadingPanel, MustCall, who = std::string(caller)] { return PersistentRun(AdLoadingPanel, MustCall, who); });
}

Task<void> AdsCalling::PersistentRun(bool AdLoadingPanel, bool MustCall, std::string caller) {
    // Without a network order the networks were never started: like every other interstitial
    // check, the persistent one stays closed (it would otherwise take the built-in order and open
    // the ordinary checks for the rest of the run).
    const bool noOrder = !FirstAdNetwork || !SecondAdNetwork || !ThirdAdNetwork;
    // Unlike CanShowInterstitialAd, this uses up no grace miss and no share turn, and it does not
    // look at the cooldown. MustCall lifts only the P55 restriction, not a purchase or a missing
    // order.
    if (noOrder || NoAdsPurchased() || (VelaAds::AdsPercentage == AdsPercentage::P55 && !MustCall)) {
        DecisionScope scope(*this, "persistent_interstitial", caller);
        Decide(noOrder ? "no_order" : NoAdsPurchased() ? "ads_removed" : "share", "skipped");
        co_return;
    }
    // The prompt stops the game: only for an advertisement that will show.
    const bool withPrompt = AdLoadingPanel && InterstitialWouldShow();
    if (withPrompt) {
        if (!Prompt()) Skipped("PersistentShowAds", "ad-loading prompt");
        ShowPrompt(true);
        // Real time throughout: the prompt pauses the game at a time scale of almost 0. A prompt
        // that goes away counts as finished, so the run never waits for ever.
        co_await WaitRealSeconds(kPromptStart);
        co_await WaitUntil([this] {
            const AdLoadingPrompt* prompt = _AdLoadingPrompt.get();
            return !prompt || !prompt->CountDonwStarted;
        });
        co_await WaitRealSeconds(kPromptSettle);
    }
    {
        // The scope is opened after the waits. Held open across them, it would absorb the
        // decisions of other requests made in the meantime.
        DecisionScope scope(*this, "persistent_interstitial", caller);
        InterstitialAds(false);
    }
    if (withPrompt) ShowPrompt(false);
}

void AdsCalling::ShowAdsWithADLoading(float time, bool ConsiderTime, std::string_view caller) {
    StartTask([this, time, ConsiderTime, who = std::string(caller)] { return LoadingPromptRun(time, ConsiderTime, who); });
}

// Runs the checks, shows the prompt for the given real time, then makes the attempt. Each early
// return closes the first scope, which writes the refusal; only a run that goes on to wait defers
// it.
Task<void> AdsCalling::LoadingPromptRun(float time, bool ConsiderTime, std::string caller) {
    {
        DecisionScope scope(*this, "interstitial_with_loading", caller);
        TimerAdManager* timer = TimerAdManager::Instance();
        if (!timer) Log::Warning("[Vela Ads] AdsCalling.ShowAdsWithADLoading: no TimerAdManager; cooldown not checked");
        if (timer && timer->IsInCoolDown) {
            AdsManager::Analytics("Ad_Skiped_Due_To_Timer_Ad");
            Decide("cooldown", "skipped");
            co_return;
        }
        if (!CanShowInterstitialAd()) co_return;
        // Nothing would show: no prompt and no stopped game for it.
        if (!InterstitialWouldShow()) {
            // No network and no promotion is ready, yet the attempt is still made: it asks the
            // networks to load and records the outcome.
            InterstitialAds(false);
            co_return;
        }
        // The event is written by the second scope, after the wait. Without this the same request
        // would be traced twice.
        scope.Defer();
    }
    if (ConsiderTime) StopTheTime();
    if (!Prompt()) Skipped("ShowAdsWithADLoading", "ad-loading prompt");
    ShowPrompt(true);
    co_await WaitRealSeconds(time);
    {
        // The checks are not repeated after the wait, since CanShowInterstitialAd would use up a
        // second grace miss or share turn for the same request.
        DecisionScope scope(*this, "interstitial_with_loading", caller);
        InterstitialAds(false);
    }
    ShowPrompt(false);
    if (ConsiderTime) ResumeTheTime();
}

// ---- rewarded -----------------------------------------------------------------------------------

void AdsCalling::ShowRewardedAds(Callback m_Reward, std::string_view caller) {
    DecisionScope scope(*this, "rewarded", caller);
    // An empty callback leaves an earlier pending reward in place instead of erasing it.
    if (m_Reward) Reward = std::move(m_Reward);
    RewardedAds();
}

// Only LevelPlay is asked for a video; neither the region nor the network order plays a part here.
void AdsCalling::RewardedAds() {
    DecisionScope scope(*this, "rewarded", "AdsCalling::RewardedAds");
    RestrictAppOpen();
    TimerAdPause();
    AdNetworkAdapter* levelPlay = Adapter(_LevelPlayAdsManager, "LevelPlayAdsManager", "RewardedAds");
    DecideNetwork(_LevelPlayAdsManager.Name());
    if (levelPlay && levelPlay->IsRewardedLoaded()) {
        Decide("video", "shown");
        // The reward stays pending on this path; it is not claimed here.
        levelPlay->ShowRewarded();
        return;
    }
    if (levelPlay) levelPlay->LoadAds();
    // With no video ready the player gets the reward at once, before the in-house promotion is
    // tried and whether or not one appears.
    ClaimReward();
    InHouseAds();
    // Decided last on purpose: InHouseAds has just written its own gate and result, and the event
    // should say that the reward was granted.
    Decide("no_video", "granted");
}

void AdsCalling::ClaimReward() {
    if (!Reward) return;
    // Reward is emptied before the call, so each callback runs at most once, and a callback that
    // asks for another rewarded advertisement can set a new Reward without losing it on return.
    Callback reward = std::move(Reward);
    Reward = nullptr;
    reward();
}

// ---- app-open -----------------------------------------------------------------------------------

void AdsCalling::OnApplicationPause(bool paused) {
    // A second facade that is not the instance stays silent, so listeners hear of each pause once.
    if (!IsInstance()) return;
    if (!paused) ShowGamePausedAppOpen();
    onGamePaused.Raise(paused);
}

void AdsCalling::ShowGamePausedAppOpen() {
    // Restarts the delay, so several quick returns to the game lead to one app-open attempt,
    // counted from the last.
    StopTask(AppOpenTask);
    AppOpenTask = StartTask([this] { return DelayedAppOpen(); });
}

Task<void> AdsCalling::DelayedAppOpen() {
    co_await WaitRealSeconds(kAppOpenDelay);
    // The handle is cleared before showing, so that a new resume during the show cannot stop the
    // task that is still running it.
    AppOpenTask = {};
    ShowAppOpenAd();
}

void AdsCalling::ShowAppOpenAd() {
    DecisionScope scope(*this, "app_open", "AdsCalling::ShowGamePausedAppOpen");
    if (!CanShowAppOpenAd()) return;
    RestrictAppOpen();
    TimerAdPause();
    if (!InhouseDisabled()) hideout::InHouseAds::Current().HideInHouseAd(InHousePlacement::AppOpen);
    // An app-open advertisement is an interstitial attempt with LevelPlay moved to the front. In a
    // region the forced order is not reached, and the region's network is used.
    InterstitialAds(true);
}

// Like the interstitial check, this changes state: it draws on the same AdsMissCount and ShowAds
// flag, so a grace miss used here is one fewer for interstitials. It leaves callCount alone; once
// grace is over, P55 refuses every app-open request rather than every other one.
bool AdsCalling::CanShowAppOpenAd() {
    if (!FirstAdNetwork || !SecondAdNetwork || !ThirdAdNetwork) {
        Decide("no_order", "skipped");
        return false;
    }
    if (NoAdsPurchased()) {
        Decide("ads_removed", "skipped");
        return false;
    }
    if (!CanShowAppOpen) {
        Decide("app_open_restricted", "skipped");
        return false;
    }
    // Nothing shows over the first scene in the build, and a return there uses up no grace miss.
    if (SceneManager::GetActiveScene().buildIndex == 0) {
        Decide("first_scene", "skipped");
        return false;
    }
    if (PlayerPrefs::GetInt(Keys::ShowAds, 0) != 0) {
        if (VelaAds::AdsPercentage == AdsPercentage::P55) {
            Decide("share", "skipped");
            return false;
        }
        const hideout::InHouseAds& inHouse = hideout::InHouseAds::Current();
        for (InHousePlacement p : {InHousePlacement::InHouseAd, InHousePlacement::AppOpen}) {
            // Existence is tested first, so IsShowing is asked only about a placement that is
            // there.
            if (inHouse.Exists(p) && inHouse.IsShowing(p)) {
                Decide("in_house_showing", "skipped");
                return false;
            }
        }
        return true;
    }
    if (VelaAds::AdsMissCount == 0) {
        PlayerPrefs::SetInt(Keys::ShowAds, 1);
        PlayerPrefs::Save();
        return true;
    }
    --VelaAds::AdsMissCount;
    Decide("grace", "skipped");
    return false;
}

void AdsCalling::RestrictAppOpen() {
    // The block has no time limit of its own. It lasts until EndAttemptWithoutShow, EndRestriction
    // or other code sets the flag again.
    CanShowAppOpen = false;
    hideout::InHouseAds::Current().HideInHouseAd(InHousePlacement::AppOpen);
}

void AdsCalling::RestrictAppOpenOnClickedEvents() {
    RestrictAppOpen();
    // A further click restarts the wait; otherwise the first click's timer would lift the block
    // too early for the second link.
    StopTask(RestrictAppOpenTask);
    RestrictAppOpenTask = StartTask([this] { return EndRestriction(); });
}

Task<void> AdsCalling::EndRestriction() {
    // Real time: a link opened from a pausing screen (time scale 0.0001) would otherwise keep
    // app-open advertisements off for hours.
    co_await WaitRealSeconds(kClickRestriction);
    RestrictAppOpenTask = {};
    CanShowAppOpen = true;
}

void AdsCalling::TimerAdPause() {
    TimerAdManager* timer = Timer("TimerAdPause");
    if (!timer) return;
    // Marks the timer as playing and starts its count afresh. Every path that then shows nothing
    // has to clear the mark through EndAttemptWithoutShow.
    timer->IsAdPlaying = true;
    timer->ResetTimer();
}

// ---- switches -----------------------------------------------------------------------------------

bool AdsCalling::NoAdsPurchased() const {
    // Two independent switches close advertisements: the DisableAds setting and the stored
    // AdsRemoved flag that RemoveAds writes.
    return VelaAds::DisableAds == Status::Yes || PlayerPrefs::GetInt(Keys::AdsRemoved, 0) != 0;
}

bool AdsCalling::InhouseDisabled() const { return VelaAds::DisableInhouse == Status::Yes; }

bool AdsCalling::IsInChina() const { return PlayerPrefs::GetInt(Keys::IsChina, 0) != 0; }

bool AdsCalling::IsInRussia() const {
    // The region rule sends everything to AppLovin, so it applies only while AppLovin is enabled.
    // Otherwise the ordinary network order is used.
    return VelaAds::DisableApplovin == Status::No && PlayerPrefs::GetInt(Keys::IsRussia, 0) != 0;
}

// ---- banners ------------------------------------------------------------------------------------

bool AdsCalling::CanShowBanner() const {
    if (NoAdsPurchased() || isBannerHiddenFromAd || HideBanner::AnyOpen()) return false;
    return VelaAds::Banner != BannerType::None;
}

void AdsCalling::ShowBanner(std::string_view caller) {
    DecisionScope scope(*this, "banner", caller);
    if (PlayerPrefs::GetInt(Keys::BannerTutorial, 0) == 0) return Decide("banner_tutorial", "skipped");
    if (NoAdsPurchased()) return Decide("ads_removed", "skipped");
    // CanShowBanner gives no reason, so its conditions are tested again in the same order to name
    // one. Purchase was ruled out above, which leaves "no_layout" for BannerType::None. A
    // condition added there needs a gate here.
    if (!CanShowBanner())
        return Decide(isBannerHiddenFromAd ? "banner_hidden" : HideBanner::AnyOpen() ? "screen_open" : "no_layout", "skipped");
    const AdProvider provider = VelaAds::BannerAdProvider;
    if (provider != AdProvider::Admob && provider != AdProvider::Max) return Decide("banner_network", "skipped");
    // Bound by reference, not copied: Adapter may fill this member during its lookup, and the name
    // recorded afterwards has to be the filled one.
    const AdNetworkRef& ref = provider == AdProvider::Admob ? _AdmobAdsManager : _AppLovinAdsManager;
    AdNetworkAdapter* adapter =
        Adapter(ref, provider == AdProvider::Admob ? "AdmobAdsManager" : "AppLovinAdsManager", "ShowBanner");
    Decide("banner_network", adapter ? "requested" : "skipped", ref.Name());
    if (adapter) adapter->ShowBanner();
}

void AdsCalling::ShowBannerLeft() {
    if (AdNetworkAdapter* a = BannerSideAdapter("ShowBannerLeft")) a->CreateBannerOne();
}

void AdsCalling::ShowBannerRight() {
    if (AdNetworkAdapter* a = BannerSideAdapter("ShowBannerRight")) a->CreateBannerTwo();
}

AdNetworkAdapter* AdsCalling::BannerSideAdapter(const char* call) {
    if (!CanShowBanner()) return nullptr;
    // Any provider other than Max leads to AdMob here, whereas ShowBanner accepts only those two
    // by name.
    const bool max = VelaAds::BannerAdProvider == AdProvider::Max;
    return Adapter(max ? _AppLovinAdsManager : _AdmobAdsManager, max ? "AppLovinAdsManager" : "AdmobAdsManager", call);
}

void AdsCalling::ShowInHouseBanner() {
    LookUpAdapters();
    if (!CanShowBanner() || InhouseDisabled()) return;
    if (AdNetworkAdapter* max = AdNetworkAdapter::Of(_AppLovinAdsManager)) max->DestroyBothBanner();
    if (AdNetworkAdapter* admob = AdNetworkAdapter::Of(_AdmobAdsManager)) {
        admob->DestroyBannerOne();
        admob->DestroyBannerTwo();
    }
    switch (VelaAds::Banner) {
        case BannerType::DualBanner:
            // The two banners appear one after the other, the left at once and the second after a
            // real-time gap.
            StartTask([this] { return InHouseDualBanner(); });
            break;
        case BannerType::SingleBanner:
            ShowInHouseBannerOne(false);
            break;
        case BannerType::None:
            break;
    }
}

Task<void> AdsCalling::InHouseDualBanner() {
    ShowInHouseBannerOne(true);
    co_await WaitRealSeconds(kInHouseBannerGap);
    ShowInHouseBannerTwo();
}

void AdsCalling::ShowInHouseBannerOne(bool isLeft) {
    if (InhouseDisabled()) return;
    hideout::InHouseAds& inHouse = hideout::InHouseAds::Current();
    auto* admob = AdNetworkAdapter::Of(_AdmobAdsManager);
    auto* max = AdNetworkAdapter::Of(_AppLovinAdsManager);
    const bool networkFirst = (admob && admob->FirstBannerLoaded()) || (max && max->FirstBannerLoaded());
    // The check for a banner already in place counts only once the BannerTutorial flag is stored.
    // Before that, the in-house banner is shown regardless.
    if (PlayerPrefs::GetInt(Keys::BannerTutorial, 0) != 0 &&
        (inHouse.IsShowing(InHousePlacement::InHouseBannerOne) || networkFirst))
        return;
    // A single banner clears both sides first. The left one of a pair must not, since HideBanner
    // would also take down the second.
    if (!isLeft) HideBanner();
    inHouse.PlaceBannerOne(isLeft ? Vector2(0, 1) : Vector2(0.5f, 1));
    inHouse.ShowInHouseAd(InHousePlacement::InHouseBannerOne);
}

void AdsCalling::ShowInHouseBannerTwo() {
    if (InhouseDisabled()) return;
    hideout::InHouseAds& inHouse = hideout::InHouseAds::Current();
    auto* admob = AdNetworkAdapter::Of(_AdmobAdsManager);
    auto* max = AdNetworkAdapter::Of(_AppLovinAdsManager);
    const bool networkSecond = (admob && admob->SecondBannerLoaded()) || (max && max->SecondBannerLoaded());
    // The second banner has no tutorial exception: one already showing or loaded always keeps its
    // place.
    if (inHouse.IsShowing(InHousePlacement::InHouseBannerTwo) || networkSecond) return;
    inHouse.ShowInHouseAd(InHousePlacement::InHouseBannerTwo);
}

void AdsCalling::HideBanner() {
    LookUpAdapters();
    if (AdNetworkAdapter* max = AdNetworkAdapter::Of(_AppLovinAdsManager)) max->DestroyBothBanner();
    if (AdNetworkAdapter* admob = AdNetworkAdapter::Of(_AdmobAdsManager)) {
        admob->DestroyBannerOne();
        admob->DestroyBannerTwo();
    }
    HideInhouseBanner();
}

void AdsCalling::HideInhouseBanner() {
    hideout::InHouseAds& inHouse = hideout::InHouseAds::Current();
    inHouse.HideBannerOne();
    inHouse.HideBannerTwo();
}

void AdsCalling::HideBannerWithID(bool /*IsLevelPlay*/, std::string_view id) {
    // An empty id is turned away first, because it would match any identifier below that is not
    // configured.
    if (id.empty()) return;
    AdIds::EnsureLoaded();
    if (id == AdIds::AdmobBannerId || id == AdIds::AdmobBanner2Id) {
        if (AdNetworkAdapter* admob = Adapter(_AdmobAdsManager, "AdmobAdsManager", "HideBannerWithID")) admob->HideBanner(id);
    } else if (id == AdIds::AppLovinBannerId || id == AdIds::AppLovinBanner2Id) {
        if (AdNetworkAdapter* max = Adapter(_AppLovinAdsManager, "AppLovinAdsManager", "HideBannerWithID")) max->HideBanner(id);
    }
}

// ---- native banners -----------------------------------------------------------------------------

void AdsCalling::ShowNativeBanner(std::string_view caller) {
    DecisionScope scope(*this, "native", caller);
    // Each refusal names its gate and returns, so the first condition that fails is the one
    // traced.
    if (NoAdsPurchased()) return Decide("ads_removed", "skipped");
    if (VelaAds::AdsPercentage == AdsPercentage::P55) return Decide("share", "skipped");
    if (!CanShowNativeAd) return Decide("no_placement", "skipped");
    const bool max = VelaAds::NativeAdProvider == AdProvider::Max;
    const AdNetworkRef& ref = max ? _AppLovinAdsManager : _AdmobAdsManager;
    AdNetworkAdapter* adapter = Adapter(ref, max ? "AppLovinAdsManager" : "AdmobAdsManager", "ShowNativeBanner");
    Decide("native_network", adapter ? "requested" : "skipped", ref.Name());
    if (adapter) {
        // Counts requests handed to an adapter, not banners that appeared; refused requests and
        // missing adapters are left out.
        ++nativeRequests_;
        adapter->ShowNativeBanner();
    }
    hideout::InHouseAds::Current().HideNativeBanner();
}

// Tries to keep one loaded native banner, only hidden, and destroys the rest, including any still
// loading. The order matters: if both are loaded, AppLovin's is destroyed first, and the AdMob
// test then reads AppLovin's state after that step.
void AdsCalling::HideNativeBanner() {
    LookUpAdapters();
    auto* max = AdNetworkAdapter::Of(_AppLovinAdsManager);
    auto* admob = AdNetworkAdapter::Of(_AdmobAdsManager);
    if (max) {
        if (max->IsNativeBannerLoaded() && !(admob && admob->IsNativeBannerLoaded()))
            max->HideNativeBanner();
        else
            max->DestroyNativeBanner();
    }
    if (admob) {
        if (admob->IsNativeBannerLoaded() && !(max && max->IsNativeBannerLoaded()))
            admob->HideNativeBanner();
        else
            admob->DestroyNativeBanner();
    }
    hideout::InHouseAds::Current().HideNativeBanner();
}

void AdsCalling::ShowInHouseNativeAd() {
    if (NoAdsPurchased()) return;
    auto* max = AdNetworkAdapter::Of(_AppLovinAdsManager);
    auto* admob = AdNetworkAdapter::Of(_AdmobAdsManager);
    // A network native still loading is kept: its answer decides, and its failure fails over.
    auto networkHas = [](const AdNetworkAdapter* a) { return a && (a->IsNativeBannerLoaded() || a->IsNativeBannerLoading()); };
    const bool networkNative = networkHas(max) || networkHas(admob);
    if (VelaAds::AdsPercentage == AdsPercentage::P55 || InhouseDisabled() || networkNative || !CanShowNativeAd) return;
    StartTask([this] { return InHouseNativeRun(); });
}

Task<void> AdsCalling::InHouseNativeRun() {
    // The network banners are removed before the short wait, so the in-house one is asked for only
    // after they have been told to go.
    HideNativeBanners();
    co_await WaitRealSeconds(0.1);
    hideout::InHouseAds::Current().ShowInHouseAd(InHousePlacement::Native);
}

void AdsCalling::HideNativeBanners() {
    if (AdNetworkAdapter* max = AdNetworkAdapter::Of(_AppLovinAdsManager)) max->DestroyNativeBanner();
    if (AdNetworkAdapter* admob = AdNetworkAdapter::Of(_AdmobAdsManager)) admob->DestroyNativeBanner();
}

void AdsCalling::HideAllAds() {
    HideBanner();
    // Destroyed outright before HideNativeBanner runs, which on its own may merely hide a loaded
    // AdMob banner.
    if (AdNetworkAdapter* admob = AdNetworkAdapter::Of(_AdmobAdsManager)) admob->DestroyNativeBanner();
    HideNativeBanner();
    hideout::InHouseAds::Current().HideAll();
}

void AdsCalling::RemoveAds() {
    // The flag is stored and saved before anything is hidden, so a request made during the hiding
    // is already refused by NoAdsPurchased.
    PlayerPrefs::SetInt(Keys::AdsRemoved, 1);
    PlayerPrefs::Save();
    HideAllAds();
}

// ---- links --------------------------------------------------------------------------------------

bool AdsCalling::OpenLink(std::string_view url) {
    // A link that is not opened takes the player nowhere: app-open advertisements stay as they are.
    if (const std::string why = UrlRules::LinkRefusal(url); !why.empty()) {
        Log::Warning("[Vela Ads] a link was not opened: " + why);
        return false;
    }
    // The block starts before the link opens, because leaving for the link and coming back is a
    // pause and resume that would otherwise bring up an app-open advertisement.
    RestrictAppOpenOnClickedEvents();
    return LinkOpener::Open(url);
}

std::string AdsCalling::StoreDetailsUrl() {
    const ServiceSettings& s = ServiceSettings::Current();
    // An empty result means not configured; ShowRating and MoreGames log that and open nothing.
    if (s.storeWebUrl.empty() || s.applicationId.empty()) return {};
    return s.storeWebUrl + "/store/apps/details?id=" + UrlRules::EncodeQueryValue(s.applicationId);
}

std::string AdsCalling::StoreDeveloperUrl() {
    // The developer id comes from AdIds rather than from the service settings, so the identifiers
    // must be loaded before it is read.
    AdIds::EnsureLoaded();
    const std::string& base = ServiceSettings::Current().storeWebUrl;
    if (base.empty() || AdIds::StoreID.empty()) return {};
    return base + "/store/apps/dev?id=" + UrlRules::EncodeQueryValue(AdIds::StoreID);
}

void AdsCalling::ShowRating() {
    const std::string url = StoreDetailsUrl();
    if (url.empty()) return Log::Warning("[Vela Ads] no store address is configured; rating skipped");
    OpenLink(url);
}

void AdsCalling::MoreGames() {
    const std::string url = StoreDeveloperUrl();
    if (url.empty()) return Log::Warning("[Vela Ads] no store address is configured; more games skipped");
    OpenLink(url);
}

void AdsCalling::ShowNativeRating() { NativeRatingSeam::Current().ShowNativeRating(); }

void AdsCalling::ShowBannerTutorial() {
    if (HideBannerHandler* handler = HideBannerHandler::Instance())
        handler->ShowTutorial();
    else
        Skipped("ShowBannerTutorial", "HideBannerHandler");
}

// ---- time ---------------------------------------------------------------------------------------

void AdsCalling::StopTheTime() {
    // A second stop while ours holds keeps the scale from before the first.
    if (!(timeStopped_ && Time::timeScale() == 0)) CurrentTime = Time::timeScale() != 1 ? Time::timeScale() : 1;
    timeStopped_ = true;
    Time::setTimeScale(0);
}

void AdsCalling::ResumeTheTime() {
    timeStopped_ = false;
    // A scale of 1 means the game already runs at normal speed, so an older stored value must not
    // slow it down again.
    if (Time::timeScale() != 1) Time::setTimeScale(CurrentTime);
}

// The first call comes at once and the time is tested before each one: a duration of 1 and a Delay
// of 0.3 give calls at about 0, 0.3, 0.6 and 0.9 seconds. A duration of 0 or less gives none.
Task<void> AdsCalling::RunFunctionForDuration(Callback m_Function, float duration, float Delay) {
    const double start = Time::realtimeSinceStartup();
    while (Time::realtimeSinceStartup() - start < duration) {
        if (m_Function) m_Function();
        co_await WaitRealSeconds(Delay);
    }
}

void AdsCalling::DebugNetworkOrder() {
    Log::Info("<color=yellow>Ad Order → " + std::string(FirstAdNetwork.Name()) + " | " + std::string(SecondAdNetwork.Name()) +
              " | " + std::string(ThirdAdNetwork.Name()) + "</color>");
}

} // namespace hideout
