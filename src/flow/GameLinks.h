#pragma once

namespace hideout {

// Pages the menus open with the system browser.
struct GameLinks {
    static constexpr const char* privacyPolicy = "https://hideout-game.example/privacy";
    static constexpr const char* developerPage = "https://play.google.com/store/apps/dev?id=hideout.games";
};

} // namespace hideout
