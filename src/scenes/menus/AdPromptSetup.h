#pragma once

namespace hideout {

class AdLoadingPrompt;

// Builds the persistent ad-loading prompt: its own canvas above the game's screens and the
// loading screen and below the advertisements, a full-screen dim panel (hidden at start, pausing
// the game while shown) with a card that counts down to the advertisement.
AdLoadingPrompt* BuildAdLoadingPrompt();

} // namespace hideout
