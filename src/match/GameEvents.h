#pragma once
#include "match/ModeType.h"
#include "platform/core/Event.h"

namespace hideout {

// The match's notifications. Listeners subscribe when enabled and unsubscribe when disabled; each
// new engine starts with none.
struct GameEvents {
    using OnModeChange = Event<ModeType>;
    using OnPlayerDie = Event<>;
    using OnGameEnd = Event<bool>;
    using OnPaintPickerStart = Event<bool>;
    using OnSoundStateChange = Event<bool>;
    using OnMusicStateChange = Event<bool>;
    using PlacementStart = Event<bool>;
    using OnClosePauseMenu = Event<>;

    static OnModeChange onModeChange;
    static OnPlayerDie onPlayerDie;
    static OnGameEnd onGameEnd;
    static OnPaintPickerStart onPaintPickerStart;
    static OnSoundStateChange onSoundStateChange;
    static OnMusicStateChange onMusicStateChange;
    static PlacementStart onPlacementStart;
    static OnClosePauseMenu onClosePauseMenu;
};

} // namespace hideout
