#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/InHouseAds.h"
#include "ads/networks/AdNetworkAdapter.h"
#include "ads/networks/IAdsInterface.h"
#include "base/VelaCore.h"
#include "base/VelaSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

namespace hideout {

class AdLoadingPrompt;

// The one component through which the game asks for an advertisement. It decides whether one may
// appear now (advertisements removed, ad-free grace, share of interstitials, the timer's cooldown,
// app-open restrictions, region rules), picks the network adapter that shows it, and falls back
// to the in-house promotion when no network has one ready. Every request ends in one
// "ad_decision" trace line naming the gate that answered. Lives on the advertising object.
class AdsCalling : public VelaSingleton<AdsCalling> {
public:
    using AdNetworkRef = Vela::Core::AdNetworkRef;
    using Callback = std::function<void()>;

    // The pending reward of a rewarded video.
    static Callback Reward;
    // Raised with the paused flag whenever the application is paused or resumed.
    static Event<bool> onGamePaused;
    // Interstitial checks that reached the share step while the share is P50 or P55.
    static int callCount;

    bool CanShowNativeAd = false;
    bool isBannerHiddenFromAd = false;
    bool OpenLinkExternally = false;
    bool CanShowAppOpen = true;
    TaskHandle AppOpenTask, PersistentTask, RestrictAppOpenTask;
    // The interstitial order of the next request (copied from VelaAds).
    AdNetworkRef FirstAdNetwork, SecondAdNetwork, ThirdAdNetwork;
    // The network adapters, taken from the advertising settings' network map.
    AdNetworkRef _AdmobAdsManager, _AppLovinAdsManager, _LevelPlayAdsManager;
    // The ad-loading prompt, looked up at the first run (again while it is missing).
    Ref<AdLoadingPrompt> _AdLoadingPrompt;
    // The time scale saved by StopTheTime.
    float CurrentTime = 1.0f;

    // Interstitials. `caller` names who asked, for the trace.
    void ShowAds(std::string_view caller = "AdsCalling::ShowAds");
    bool CanShowInterstitialAd();
    void InterstitialAds(bool ForceLevelPlay);
    void AssignAdNetwork(bool ForceLevelPlay);
    // `time` has no effect (callers pass 3).
    void PersistentShowAds(float time, bool AdLoadingPanel, bool MustCall,
                           std::string_view caller = "AdsCalling::PersistentShowAds");
    void ShowAdsWithADLoading(float time, bool ConsiderTime, std::string_view caller = "AdsCalling::ShowAdsWithADLoading");

    // Rewarded videos (served by LevelPlay only).
    void ShowRewardedAds(Callback m_Reward, std::string_view caller = "AdsCalling::ShowRewardedAds");
    void RewardedAds();
    void ClaimReward();

    // App-open advertisements on return to the foreground.
    void ShowGamePausedAppOpen();
    void ShowAppOpenAd();
    bool CanShowAppOpenAd();
    void RestrictAppOpen();
    void RestrictAppOpenOnClickedEvents();
    void AppOpenState(bool status) { CanShowAppOpen = status; }
    void TimerAdPause();

    // The in-house fallback; true when the in-house advertisement stands in.
    bool InHouseAds();
    // A persistent interstitial waits behind its prompt, or the in-house one is on screen.
    bool InterstitialUnderWay() const;
    // An interstitial asked for now would show: a network it may come from has one ready, or the
    // in-house advertisement can stand in.
    bool InterstitialWouldShow();
    bool NoAdsPurchased() const;
    bool InhouseDisabled() const;
    bool IsInChina() const;
    bool IsInRussia() const;
    // An interstitial of this network can show now: advertisements are on and no region rule
    // keeps interstitials to another network.
    bool MayShowInterstitialFrom(Vela::Core::AdProvider network) const;

    // Banners.
    bool CanShowBanner() const;
    void ShowBanner(std::string_view caller = "AdsCalling::ShowBanner");
    void ShowBannerLeft();
    void ShowBannerRight();
    void ShowInHouseBanner();
    void ShowInHouseBannerOne(bool isLeft);
    void ShowInHouseBannerTwo();
    void HideBanner();
    void HideInhouseBanner();
    void HideBannerWithID(bool IsLevelPlay, std::string_view id);

    // Native banners.
    void ShowNativeBanner(std::string_view caller = "AdsCalling::ShowNativeBanner");
    void HideNativeBanner();
    // How many native banners were asked of a network so far: whoever asked after you owns the
    // native that loads next.
    int NativeRequests() const { return nativeRequests_; }
    void ShowInHouseNativeAd();

    void HideAllAds();
    // Removes advertisements for good (kept in the preference store).
    void RemoveAds();

    // Links: only https and store addresses are opened; opening one restricts app-open adverts.
    bool OpenLink(std::string_view url);
    void ShowRating();
    void MoreGames();
    void ShowNativeRating();
    void RateAtAppstore() {}
    void RateHere() {}
    void MoreGamesNative() {}
    void ShowBannerTutorial();
    // The store's page of this application and the maker's page, from the build's settings.
    static std::string StoreDetailsUrl();
    static std::string StoreDeveloperUrl();

    // Time.
    void StopTheTime();
    void ResumeTheTime();
    // Calls `m_Function` every `Delay` real seconds until `duration` real seconds have passed.
    Task<void> RunFunctionForDuration(Callback m_Function, float duration, float Delay);

    void DebugNetworkOrder();

    static constexpr double kAppOpenDelay = 0.25;  // real seconds after a resume
    static constexpr double kClickRestriction = 3; // real seconds
    static constexpr double kPromptSettle = 0.5;   // real seconds after the prompt's countdown
    static constexpr double kPromptStart = 0.15;   // real seconds before watching the countdown
    static constexpr float kPromptCountdown = 3;
    static constexpr double kInHouseBannerGap = 0.15;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Decision {
        std::string kind, caller, gate, network, result;
    };
    class DecisionScope;
    // Records who answered the open request; the last one to answer is written.
    void Decide(std::string_view gate, std::string_view result, std::string_view network = {});
    void DecideNetwork(std::string_view network);
    // An attempt that showed no network advertisement gives the timer and app-open back.
    void EndAttemptWithoutShow();
    // An interstitial came up: the timer's cooldown runs until after its close.
    void CoolDown();
    void LookUpAdapters();
    AdLoadingPrompt* Prompt();
    // Shows the prompt with its countdown, or hides it; nothing without a prompt.
    void ShowPrompt(bool show);
    AdNetworkAdapter* Adapter(const AdNetworkRef& ref, const char* what, const char* call);
    // The one network a region rule allows for interstitials (China: LevelPlay, Russia: AppLovin
    // MAX), or none when the order applies.
    std::optional<Vela::Core::AdProvider> RegionProvider() const;
    const AdNetworkRef* RegionNetwork();
    bool ShowFromOrder(const AdNetworkRef& network, int place);
    // The banner network's adapter for one side of two banners, or null when banners may not show.
    AdNetworkAdapter* BannerSideAdapter(const char* call);
    void HideNativeBanners();

    Task<void> PersistentRun(bool AdLoadingPanel, bool MustCall, std::string caller);
    Task<void> LoadingPromptRun(float time, bool ConsiderTime, std::string caller);
    Task<void> DelayedAppOpen();
    Task<void> EndRestriction();
    Task<void> InHouseDualBanner();
    Task<void> InHouseNativeRun();

    std::optional<Decision> decision_;
    int nativeRequests_ = 0;
    bool timeStopped_ = false;
};

} // namespace hideout
