/*
 * Relays the played and stopped events of the PlayableDirector on its own object to the shared
 * cutscene panel, and records both in the trace and the log. OnCreate has to find the director
 * before playCutscene can use it; with no director, playing only logs a warning.
 */
#include "ads/pacing/VelaPlayable.h"

#include "ads/pacing/TimelineAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace hideout {

void VelaPlayable::OnCreate() {
    playableDirector = GetComponent<PlayableDirector>();
    if (PlayableDirector* director = playableDirector.get()) {
        director->played.Subscribe(this, &VelaPlayable::OnPlayed);
        director->stopped.Subscribe(this, &VelaPlayable::OnStopped);
    }
}

void VelaPlayable::OnDestroy() {
    // Both handlers are removed so that a director outliving this component does not call into a
    // destroyed object.
    if (PlayableDirector* director = playableDirector.get()) {
        director->played.Unsubscribe(this, &VelaPlayable::OnPlayed);
        director->stopped.Unsubscribe(this, &VelaPlayable::OnStopped);
    }
}

void VelaPlayable::Start() {
    if (PlayAtStart) playCutscene();
}

void VelaPlayable::playCutscene() {
    if (PlayableDirector* director = playableDirector.get())
        director->Play();
    else
        Log::Warning("VelaPlayable: no cutscene player on " + name() + "; skipped");
}

void VelaPlayable::OnPlayed(PlayableDirector* director) {
    if (TimelineAdsManager* panel = TimelineAdsManager::Instance()) {
        // Set before the panel is told of the start, so that it already holds this cutscene's
        // choice rather than the previous one's.
        panel->CanPlayAd = CanPlayAd;
        panel->IsTimelineBeingPlayed(director, true);
    } else {
        Log::Warning("VelaPlayable: no cutscene panel; skipped");
    }
    // Traced even when no panel exists, since the cutscene plays regardless.
    Trace::Emit("cutscene", {{"what", "started"}, {"object", name()}, {"duration", Trace::Round(director->duration())}});
    Log::Info("Cutscene started!");
}

void VelaPlayable::OnStopped(PlayableDirector* director) {
    if (TimelineAdsManager* panel = TimelineAdsManager::Instance())
        panel->IsTimelineBeingPlayed(director, false);
    else
        Log::Warning("VelaPlayable: no cutscene panel; skipped");
    Trace::Emit("cutscene", {{"what", "ended"}, {"object", name()}});
    Log::Info("Cutscene ended!");
}

} // namespace hideout
