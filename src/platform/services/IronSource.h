/*
 * Gives the game one agent to start, load and show advertisements with, and three groups of static
 * events that report the outcome. Loads and shows are answered later through the simulator, so a
 * caller either listens to the events or polls the readiness getters, whose flags those answers
 * set. The small structs are the data handed to event handlers.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/services/AdSimulator.h"
#include "platform/services/SdkEvent.h"

namespace hideout {

struct IronSourceAdInfo {
    std::string adUnit; // "interstitial", "rewarded_video"
    std::string adNetwork = "ironSource";
    std::string instanceName = "Bidding";
};
// The code comes from the simulator, except for a show with nothing loaded, which uses a fixed
// one.
struct IronSourceError {
    int code = 0;
    std::string description;
};
// Only the placement name is replaced when a reward is reported.
struct IronSourcePlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Virtual Item";
    int rewardAmount = 1;
};
struct IronSourceImpressionData {
    std::string adNetwork, instanceName, adUnit;
    // Empty until a payment fills it in, which keeps "not known" apart from a revenue of 0.
    std::optional<double> revenue;
};

// The LevelPlay package (simulated): the SDK start, interstitials and rewarded videos.
class IronSource {
public:
    static IronSource& Agent();

    // Only counts the calls; nothing is checked.
    void validateIntegration() { ++validations_; }
    void init(const std::string& appKey);
    bool initialized() const { return started_; }
    void loadInterstitial();
    // Turns false as soon as a show is requested, not when the advertisement closes.
    bool isInterstitialReady() const { return interstitialReady_; }
    void showInterstitial(const std::string& placement = "DefaultInterstitial");
    void loadRewardedVideo();
    bool isRewardedVideoAvailable() const { return rewardedReady_; }
    void showRewardedVideo(const std::string& placement = "DefaultRewardedVideo");
    // The application's pause state, passed on by the game.
    void onApplicationPause(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // While an advertisement shows, the game's time stands still.
    void setPauseGame(bool pause) { pauseGame_ = pause; }

    int validations() const { return validations_; }
    int interstitialLoads() const { return interstitialLoads_; }
    int rewardedLoads() const { return rewardedLoads_; }

private:
    void Show(AdFormat format, const std::string& placement);
    // Never both true: starting_ covers the wait and is cleared before started_ is set.
    bool started_ = false, starting_ = false;
    // Loading is refused while ready is set, and the answer clears loading before it sets ready,
    // so the two never overlap.
    bool interstitialReady_ = false, interstitialLoading_ = false;
    bool rewardedReady_ = false, rewardedLoading_ = false;
    bool paused_ = false, pauseGame_ = false;
    int validations_ = 0, interstitialLoads_ = 0, rewardedLoads_ = 0;
    // Has meaning only between the opened and closed callbacks of a show that paused the game.
    float savedTimeScale_ = 1.0f;
};

class IronSourceEvents {
public:
    static SdkEvent<> onSdkInitializationCompletedEvent;
    static SdkEvent<const IronSourceImpressionData*> onImpressionDataReadyEvent;
};

class IronSourceInterstitialEvents {
public:
    static SdkEvent<const IronSourceAdInfo&> onAdReadyEvent, onAdOpenedEvent, onAdClosedEvent, onAdShowSucceededEvent,
        onAdClickedEvent;
    static SdkEvent<const IronSourceError&> onAdLoadFailedEvent;
    static SdkEvent<const IronSourceError&, const IronSourceAdInfo&> onAdShowFailedEvent;
};

class IronSourceRewardedVideoEvents {
public:
    static SdkEvent<const IronSourceAdInfo&> onAdOpenedEvent, onAdClosedEvent, onAdAvailableEvent;
    static SdkEvent<> onAdUnavailableEvent;
    static SdkEvent<const IronSourceError&, const IronSourceAdInfo&> onAdShowFailedEvent;
    static SdkEvent<const IronSourcePlacement&, const IronSourceAdInfo&> onAdRewardedEvent, onAdClickedEvent;
};

} // namespace hideout
