/*
 * Simulates an advertising SDK on top of AdSimulator: requests go to the simulator, and its later
 * callbacks update the flags of one shared agent and then raise static events. The expected order
 * is init, a load once the start has completed, then a show, which uses up the loaded
 * advertisement. Interstitials and rewarded videos keep separate ready and loading flags but share
 * one show path. A reset hook returns the agent and the events to their initial state for the next
 * engine.
 */
#include "platform/services/IronSource.h"

#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"

namespace hideout {
namespace {

AdSimulator& Sim() { return AdSimulator::Get(); }

// Only the unit name depends on the format; anything but Rewarded is named as an interstitial, and
// the other fields keep the struct's defaults.
IronSourceAdInfo Info(AdFormat format) {
    IronSourceAdInfo info;
    info.adUnit = format == AdFormat::Rewarded ? "rewarded_video" : "interstitial";
    return info;
}

} // namespace

// A reset assigns over this same object instead of making another, so a reference taken earlier
// stays valid.
IronSource& IronSource::Agent() {
    static IronSource agent;
    return agent;
}

// Defined here with their reset, so that every user of them links it.
SdkEvent<> IronSourceEvents::onSdkInitializationCompletedEvent;
SdkEvent<const IronSourceImpressionData*> IronSourceEvents::onImpressionDataReadyEvent;
SdkEvent<const IronSourceAdInfo&> IronSourceInterstitialEvents::onAdReadyEvent, IronSourceInterstitialEvents::onAdOpenedEvent,
    IronSourceInterstitialEvents::onAdClosedEvent, IronSourceInterstitialEvents::onAdShowSucceededEvent,
    IronSourceInterstitialEvents::onAdClickedEvent;
SdkEvent<const IronSourceError&> IronSourceInterstitialEvents::onAdLoadFailedEvent;
SdkEvent<const IronSourceError&, const IronSourceAdInfo&> IronSourceInterstitialEvents::onAdShowFailedEvent;
SdkEvent<const IronSourceAdInfo&> IronSourceRewardedVideoEvents::onAdOpenedEvent, IronSourceRewardedVideoEvents::onAdClosedEvent,
    IronSourceRewardedVideoEvents::onAdAvailableEvent;
SdkEvent<> IronSourceRewardedVideoEvents::onAdUnavailableEvent;
SdkEvent<const IronSourceError&, const IronSourceAdInfo&> IronSourceRewardedVideoEvents::onAdShowFailedEvent;
SdkEvent<const IronSourcePlacement&, const IronSourceAdInfo&> IronSourceRewardedVideoEvents::onAdRewardedEvent,
    IronSourceRewardedVideoEvents::onAdClickedEvent;

namespace {

// A new engine starts with the package not started and no handlers.
const bool registered = StaticReset::Register([] {
    // Assigning a fresh value resets flags, counters and the saved time scale together, so a field
    // added later needs no line here.
    IronSource::Agent() = IronSource{};
    IronSourceEvents::onSdkInitializationCompletedEvent.Clear();
    IronSourceEvents::onImpressionDataReadyEvent.Clear();
    // These eight events share one handler signature, so their addresses fit one list; the others
    // are cleared singly. An event left out of this function would carry its handlers into the
    // next engine.
    for (auto* e : {&IronSourceInterstitialEvents::onAdReadyEvent, &IronSourceInterstitialEvents::onAdOpenedEvent,
                    &IronSourceInterstitialEvents::onAdClosedEvent, &IronSourceInterstitialEvents::onAdShowSucceededEvent,
                    &IronSourceInterstitialEvents::onAdClickedEvent, &IronSourceRewardedVideoEvents::onAdOpenedEvent,
                    &IronSourceRewardedVideoEvents::onAdClosedEvent, &IronSourceRewardedVideoEvents::onAdAvailableEvent})
        e->Clear();
    IronSourceInterstitialEvents::onAdLoadFailedEvent.Clear();
    IronSourceInterstitialEvents::onAdShowFailedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdUnavailableEvent.Clear();
    IronSourceRewardedVideoEvents::onAdShowFailedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdRewardedEvent.Clear();
    IronSourceRewardedVideoEvents::onAdClickedEvent.Clear();
});

} // namespace

// The key is ignored. A call during the start or after it has completed does nothing, but after a
// failed start both flags are false and init may be tried again.
void IronSource::init(const std::string&) {
    if (started_ || starting_) return;
    starting_ = true;
    // Read here and captured, so a setting changed during the wait does not alter a start already
    // under way.
    const bool fails = Sim().settings().Of(AdNetwork::LevelPlay).startFails;
    Sim().Post(AdSimulator::kStartSeconds, [fails] {
        IronSource& agent = Agent();
        agent.starting_ = false;
        if (fails) return; // no completion: the SDK stays unstarted
        // Set before the event is raised, because a handler that loads at once would otherwise be
        // turned away by the started_ check.
        agent.started_ = true;
        IronSourceEvents::onSdkInitializationCompletedEvent.Raise();
    });
}

// At most one interstitial is pending or ready at a time. The counter sits behind the guard, so it
// counts requests made to the simulator and not ignored calls.
void IronSource::loadInterstitial() {
    if (!started_ || interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    ++interstitialLoads_;
    Sim().Load(AdNetwork::LevelPlay, AdFormat::Interstitial, [](bool ok, int code) {
        IronSource& agent = Agent();
        // Both flags are settled before the event, so a handler can request the next load after a
        // failure or show the advertisement when it is ready.
        agent.interstitialLoading_ = false;
        agent.interstitialReady_ = ok;
        if (ok)
            IronSourceInterstitialEvents::onAdReadyEvent.Raise(Info(AdFormat::Interstitial));
        else
            IronSourceInterstitialEvents::onAdLoadFailedEvent.Raise(IronSourceError{code, "No fill"});
    });
}

// Same guards as for interstitials but on its own flags, so the two formats can load side by side.
// A failed load is reported as "unavailable" and its code is dropped.
void IronSource::loadRewardedVideo() {
    if (!started_ || rewardedLoading_ || rewardedReady_) return;
    rewardedLoading_ = true;
    ++rewardedLoads_;
    Sim().Load(AdNetwork::LevelPlay, AdFormat::Rewarded, [](bool ok, int) {
        IronSource& agent = Agent();
        agent.rewardedLoading_ = false;
        agent.rewardedReady_ = ok;
        if (ok)
            IronSourceRewardedVideoEvents::onAdAvailableEvent.Raise(Info(AdFormat::Rewarded));
        else
            IronSourceRewardedVideoEvents::onAdUnavailableEvent.Raise();
    });
}

void IronSource::showInterstitial(const std::string& placement) { Show(AdFormat::Interstitial, placement); }
void IronSource::showRewardedVideo(const std::string& placement) { Show(AdFormat::Rewarded, placement); }

void IronSource::Show(AdFormat format, const std::string& placement) {
    const bool rewarded = format == AdFormat::Rewarded;
    // A reference, so that clearing it below changes the member flag of the chosen format and not
    // a copy.
    bool& ready = rewarded ? rewardedReady_ : interstitialReady_;
    if (!ready) {
        // The failure is handed to the simulator with a delay of 0 rather than raised directly by
        // this call.
        Sim().Post(0, [rewarded, format] {
            const IronSourceError error{509, "No ads to show"};
            if (rewarded)
                IronSourceRewardedVideoEvents::onAdShowFailedEvent.Raise(error, Info(format));
            else
                IronSourceInterstitialEvents::onAdShowFailedEvent.Raise(error, Info(format));
        });
        return;
    }
    // Cleared before the request, so a show that the simulator turns down also needs a new load
    // before the next try.
    ready = false;
    AdSimulator::FullScreenCallbacks cb;
    cb.opened = [rewarded, format] {
        IronSource& agent = Agent();
        // The current scale is saved before it becomes 0: a game running at 0.5 gets 0.5 back on
        // closing, not 1.
        if (agent.pauseGame_) {
            agent.savedTimeScale_ = Time::timeScale();
            Time::setTimeScale(0);
        }
        if (rewarded) {
            IronSourceRewardedVideoEvents::onAdOpenedEvent.Raise(Info(format));
        } else {
            IronSourceInterstitialEvents::onAdOpenedEvent.Raise(Info(format));
            IronSourceInterstitialEvents::onAdShowSucceededEvent.Raise(Info(format));
        }
    };
    cb.paid = [format](double revenue) {
        IronSourceImpressionData data;
        data.adNetwork = "ironSource";
        data.instanceName = "Bidding";
        data.adUnit = Info(format).adUnit;
        data.revenue = revenue;
        // The handlers get a pointer to a local, so one that needs the data later must copy it.
        IronSourceEvents::onImpressionDataReadyEvent.Raise(&data);
    };
    // The reward names the placement given to the show call; reward name and amount stay at their
    // defaults, "Virtual Item" and 1.
    cb.rewarded = [placement, format] {
        IronSourcePlacement p;
        p.placementName = placement;
        IronSourceRewardedVideoEvents::onAdRewardedEvent.Raise(p, Info(format));
    };
    cb.closed = [rewarded, format] {
        IronSource& agent = Agent();
        // Restored only if the scale is still 0, so a value the game set while the advertisement
        // was open stands. This comes before the closed event, whose handlers therefore see the
        // restored scale.
        if (agent.pauseGame_ && Time::timeScale() == 0.0f) Time::setTimeScale(agent.savedTimeScale_);
        if (rewarded) {
            IronSourceRewardedVideoEvents::onAdClosedEvent.Raise(Info(format));
            // A shown video is used up: the network says none is available until the next load.
            IronSourceRewardedVideoEvents::onAdUnavailableEvent.Raise();
        } else {
            IronSourceInterstitialEvents::onAdClosedEvent.Raise(Info(format));
        }
    };
    // The time scale needs no restoring here, since only the opened callback changes it.
    cb.failedToShow = [rewarded, format](int code) {
        const IronSourceError error{code, "Another advertisement is showing"};
        if (rewarded)
            IronSourceRewardedVideoEvents::onAdShowFailedEvent.Raise(error, Info(format));
        else
            IronSourceInterstitialEvents::onAdShowFailedEvent.Raise(error, Info(format));
    };
    Sim().ShowFullScreen(AdNetwork::LevelPlay, format, placement, std::move(cb));
}

} // namespace hideout
