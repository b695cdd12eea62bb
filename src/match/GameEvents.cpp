/*
 * Holds the storage of the match's static events and registers one reset that clears them all.
 * Being static, they outlive the components that subscribe, so listeners would otherwise carry
 * over from one engine to the next.
 */
#include "match/GameEvents.h"

#include "platform/core/StaticReset.h"

namespace hideout {

// Defined here with their reset, so that every user of them links it.
GameEvents::OnModeChange GameEvents::onModeChange;
GameEvents::OnPlayerDie GameEvents::onPlayerDie;
GameEvents::OnGameEnd GameEvents::onGameEnd;
GameEvents::OnPaintPickerStart GameEvents::onPaintPickerStart;
GameEvents::OnSoundStateChange GameEvents::onSoundStateChange;
GameEvents::OnMusicStateChange GameEvents::onMusicStateChange;
GameEvents::PlacementStart GameEvents::onPlacementStart;
GameEvents::OnClosePauseMenu GameEvents::onClosePauseMenu;

namespace {

// The constant exists for its initializer, which registers the reset. An event added above needs
// its own Clear here.
const bool registered = StaticReset::Register([] {
    GameEvents::onModeChange.Clear();
    GameEvents::onPlayerDie.Clear();
    GameEvents::onGameEnd.Clear();
    GameEvents::onPaintPickerStart.Clear();
    GameEvents::onSoundStateChange.Clear();
    GameEvents::onMusicStateChange.Clear();
    GameEvents::onPlacementStart.Clear();
    GameEvents::onClosePauseMenu.Clear();
});

} // namespace
} // namespace hideout
