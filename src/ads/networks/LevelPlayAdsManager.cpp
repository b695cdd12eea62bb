/*
 * Keeps LevelPlay interstitials and rewarded videos stocked through one reload path driven by SDK
 * callbacks. Start registers the callbacks and Initialize starts the SDK; its completion event
 * triggers the first load, so the callbacks have to be in place by then. Later a closed
 * advertisement, a failed show or an "unavailable" notice leads back to LoadAds, which replaces
 * any load task still waiting. Rewards go to the facade and paid impressions to analytics.
 */
#include "ads/networks/LevelPlayAdsManager.h"

#include "ads/config/AdIds.h"
#include "ads/networks/AdsCallingSeam.h"
#include "ads/networks/AnalyticsSeam.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hideout {
namespace {

AdsCallingSeam& Facade() { return AdsCallingSeam::Current(); }

std::string Describe(const IronSourceAdInfo& info) { return info.adUnit + " from " + info.adNetwork; }

} // namespace

void LevelPlayAdsManager::OnEnable() { AdsCallingSeam::onGamePaused().Subscribe(this, &LevelPlayAdsManager::OnAplicationPaused); }

// Mirrors OnEnable, so a disabled component no longer receives the pause notice.
void LevelPlayAdsManager::OnDisable() {
    AdsCallingSeam::onGamePaused().Unsubscribe(this, &LevelPlayAdsManager::OnAplicationPaused);
}

void LevelPlayAdsManager::Start() {
    InitializeAdEvents();
    IronSource::Agent().setPauseGame(true);
}

void LevelPlayAdsManager::InitializeAdEvents() {
    // The handlers below are added to shared events and not removed again, so a second pass would
    // claim each reward and record each impression twice.
    if (eventsRegistered_) return;
    eventsRegistered_ = true;
    // The events can outlive this component. The handlers that need it hold a Ref instead of a
    // bare pointer and do nothing once it reads as empty.
    Ref<LevelPlayAdsManager> self(this);
    auto reload = [self] {
        if (auto* me = self.get()) me->LoadAds();
    };
    IronSourceEvents::onSdkInitializationCompletedEvent += [reload] {
        Log::Info("LevelPlay: initialization completed");
        reload();
    };
    IronSourceEvents::onImpressionDataReadyEvent += [](const IronSourceImpressionData* data) {
        // An impression without a revenue figure is dropped whole, so neither analytics call below
        // receives a made-up zero.
        if (!data || !data->revenue) return;
        Log::Info("LevelPlay: impression data ready");
        AnalyticsSeam::RecordRevenue("levelplay", data->adUnit, *data->revenue, "USD", "estimated");
        AnalyticsSeam::Current().LogRevenue({{"ad_platform", std::string("ironSource")},
                                             {"ad_source", data->adNetwork},
                                             {"ad_unit_name", data->instanceName},
                                             {"ad_format", data->adUnit},
                                             {"currency", std::string("USD")},
                                             {"value", *data->revenue}});
    };
    using R = IronSourceRewardedVideoEvents;
    R::onAdClosedEvent += [reload](const IronSourceAdInfo& info) {
        Log::Info("LevelPlay: rewarded video closed, " + Describe(info));
        reload();
    };
    // Goes through OnUnavailable rather than the plain reload, because this notice can repeat
    // quickly and needs the time limit kept there.
    R::onAdUnavailableEvent += [self] {
        Log::Info("LevelPlay: rewarded video unavailable");
        if (auto* me = self.get()) me->OnUnavailable();
    };
    R::onAdShowFailedEvent += [reload](const IronSourceError& error, const IronSourceAdInfo&) {
        Log::Info("LevelPlay: rewarded video failed to show, " + error.description);
        reload();
    };
    // The claim hangs on the reward event, not on closing: a video that closes without this event
    // only causes a reload.
    R::onAdRewardedEvent += [](const IronSourcePlacement& placement, const IronSourceAdInfo&) {
        Log::Info("LevelPlay: rewarded, " + placement.placementName);
        Facade().ClaimReward();
    };
    R::onAdOpenedEvent += [](const IronSourceAdInfo& info) { Log::Info("LevelPlay: rewarded video opened, " + Describe(info)); };
    R::onAdAvailableEvent +=
        [](const IronSourceAdInfo& info) { Log::Info("LevelPlay: rewarded video available, " + Describe(info)); };
    R::onAdClickedEvent += [](const IronSourcePlacement&, const IronSourceAdInfo& info) {
        Log::Info("LevelPlay: rewarded video clicked, " + Describe(info));
    };
    using I = IronSourceInterstitialEvents;
    I::onAdShowFailedEvent += [reload](const IronSourceError& error, const IronSourceAdInfo&) {
        Log::Info("LevelPlay: interstitial failed to show, " + error.description);
        reload();
    };
    I::onAdClosedEvent += [reload](const IronSourceAdInfo& info) {
        Log::Info("LevelPlay: interstitial closed, " + Describe(info));
        reload();
    };
    I::onAdReadyEvent += [](const IronSourceAdInfo& info) { Log::Info("LevelPlay: interstitial ready, " + Describe(info)); };
    // A failed load is only logged; the next attempt comes with whichever event next calls
    // LoadAds.
    I::onAdLoadFailedEvent +=
        [](const IronSourceError& error) { Log::Info("LevelPlay: interstitial load failed, " + error.description); };
    I::onAdOpenedEvent += [](const IronSourceAdInfo& info) { Log::Info("LevelPlay: interstitial opened, " + Describe(info)); };
    I::onAdClickedEvent += [](const IronSourceAdInfo& info) { Log::Info("LevelPlay: interstitial clicked, " + Describe(info)); };
    I::onAdShowSucceededEvent +=
        [](const IronSourceAdInfo& info) { Log::Info("LevelPlay: interstitial shown, " + Describe(info)); };
}

void LevelPlayAdsManager::Initialize() {
    // The app key passed to init below is read from AdIds, so the ids must be loaded first.
    AdIds::EnsureLoaded();
    Log::Info("LevelPlay: validating the integration");
    Validate_IronSource();
    Log::Info("LevelPlay: subscribing Tenjin to impressions");
    // Subscribed before init, so that no impression can arrive ahead of the subscription.
    AnalyticsSeam::Current().SubscribeLevelPlayImpressions();
    Log::Info("LevelPlay: starting the SDK");
    IronSource::Agent().init(AdIds::LevelPlayAppkey);
}

void LevelPlayAdsManager::ShowInterstitial() {
    // Does nothing when no interstitial is ready, and the caller is not told; check
    // IsInterstitialLoaded first where that matters.
    if (IronSource::Agent().isInterstitialReady()) IronSource::Agent().showInterstitial();
}

void LevelPlayAdsManager::ShowRewarded() {
    if (IronSource::Agent().isRewardedVideoAvailable()) IronSource::Agent().showRewardedVideo();
}

void LevelPlayAdsManager::LoadAds() {
    // Stopping the waiting task restarts its delay, so a burst of events ends in one round of
    // loads. With calls at 0 s and 0.2 s, the first task is dropped before it loads and the second
    // loads at about 0.7 s.
    StopTask(LoadingTask);
    LoadingTask = StartTask([this] { return LoadingAds(); });
}

void LevelPlayAdsManager::OnUnavailable() {
    // A network without fill says "unavailable" after every failed load; reloading each time
    // would ask it again every second for the whole run.
    const double now = Time::unscaledTimeAsDouble();
    // The start value of -1e9 lets the first notice through. After a reload at 100 s, notices at
    // 110 s and 129 s are ignored and one at 130 s reloads again.
    if (now - lastUnavailableReload_ < kUnavailableReloadGap) return;
    lastUnavailableReload_ = now;
    LoadAds();
}

Task<void> LevelPlayAdsManager::LoadingAds() {
    ClearMemory();
    // Cleared before the first wait, so the facade stops counting an advertisement as playing as
    // soon as the reload starts.
    Facade().SetAdPlaying(false);
    co_await WaitSeconds(0.5);
    IronSource& agent = IronSource::Agent();
    // Each format is requested only when none is ready, so a reload after a rewarded video leaves
    // a waiting interstitial alone.
    if (!agent.isInterstitialReady()) agent.loadInterstitial();
    if (!agent.isRewardedVideoAvailable()) agent.loadRewardedVideo();
    co_await WaitSeconds(0.5);
    // Reached only by a run that was not replaced: app-open advertisements are allowed again after
    // both waits of the latest reload.
    Facade().SetCanShowAppOpen(true);
}

void LevelPlayAdsManager::OnAplicationPaused(bool isPaused) {
    Log::Info(std::string("LevelPlay: application paused ") + (isPaused ? "true" : "false"));
    IronSource::Agent().onApplicationPause(isPaused);
}

} // namespace hideout
