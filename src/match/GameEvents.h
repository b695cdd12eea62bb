/*
 * Holds the match's events as inline static members, one shared object each, so that raisers and
 * listeners need no reference to one another.
 */
#pragma once
#include "match/ModeType.h"
#include "platform/core/Event.h"

namespace hideout {

// The match's notifications. Listeners subscribe when enabled and unsubscribe when disabled.
struct GameEvents {
    using OnModeChange = Event<ModeType>;
    using OnPlayerDie = Event<>;
    using OnGameEnd = Event<bool>;
    using OnPaintPickerStart = Event<bool>;
    using OnSoundStateChange = Event<bool>;
    using OnMusicStateChange = Event<bool>;
    using PlacementStart = Event<bool>;
    using OnClosePauseMenu = Event<>;

    // GameMode raises it after storing the new mode and before switching the paint object.
    inline static OnModeChange onModeChange;
    inline static OnPlayerDie onPlayerDie;
    // GameMode::PlayerWin raises it with true.
    inline static OnGameEnd onGameEnd;
    inline static OnPaintPickerStart onPaintPickerStart;
    // SoundManager enables or disables its effect and click sources by this value.
    inline static OnSoundStateChange onSoundStateChange;
    inline static OnMusicStateChange onMusicStateChange;
    inline static PlacementStart onPlacementStart;
    inline static OnClosePauseMenu onClosePauseMenu;
};

} // namespace hideout
