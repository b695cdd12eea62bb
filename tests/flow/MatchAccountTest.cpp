/*
 * Feeds single JSON trace events to MatchAccount::Line and compares the sentence that comes back.
 * A table pairs each event with its expected text, or with a null pointer where nothing may be
 * told, and one loop runs the rows. Every row gets a new account, so none can lean on an event
 * told before it.
 */
#include <gtest/gtest.h>

#include "flow/MatchAccount.h"

namespace hideout {
namespace {

// Each trace line the account tells, as it tells it; the rest is left out.
TEST(MatchAccount, TellsWhatHappenedToThePlayerAndLeavesTheRestOut) {
    // Times are shown with one decimal, right-aligned in seven characters: 20.52 gives three
    // spaces and 20.5, 140 gives two spaces and 140.0. The spawn row's distance comes from the two
    // positions: 11 - (-1) = 12 m along x. The last row is valid JSON but an array, not an object,
    // and has to be left out as well.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"t":20.52,"ev":"scene_loaded","scene":"House","index":2})", "   20.5 s  entered the level House"},
        {R"({"t":0.02,"ev":"scene_loaded","scene":"MainMenu","index":1})", "    0.0 s  entered the main menu"},
        {R"({"t":20.5,"ev":"spawn","index":4,"player":[11,0,4.5],"enemyIndex":5,"enemy":[-1,0,4.5]})",
         "   20.5 s  the player starts on spawn point 4, a seeker on point 5, 12 m away"},
        {R"({"t":24.5,"ev":"player_control"})", "   24.5 s  the player has control: the countdown and the seekers start"},
        {R"({"t":30,"ev":"mode_change","mode":"CharPlacement"})", "   30.0 s  placement mode: the player drags the hider about"},
        {R"({"t":31,"ev":"pose","index":2,"on":true})", "   31.0 s  the hider strikes a hide pose"},
        {R"({"t":40,"ev":"seeker_state","seeker":"Seeker0","from":"Roaming","to":"Alerted"})",
         "   40.0 s  Seeker0 noticed the player nearby and comes looking"},
        {R"({"t":42,"ev":"seeker_state","seeker":"Seeker0","from":"Alerted","to":"Firing","roll":12.3,"chance":35})",
         "   42.0 s  Seeker0 found the player (rolled 12 under 35 %) and opens fire"},
        {R"({"t":44,"ev":"player_died","position":[1,0,2]})", "   44.0 s  the player was shot and lost the match"},
        {R"({"t":140,"ev":"player_win"})", "  140.0 s  the player stayed hidden until the countdown ended and won"},
        {R"({"t":1,"ev":"hide_score","total":0.2})", nullptr},
        {R"({"t":1,"ev":"seeker_state","seeker":"Seeker0","from":"Waiting","to":"Roaming"})", nullptr},
        {R"({"t":1,"ev":"ad_decision","kind":"interstitial"})", nullptr},
        {R"([1,2])", nullptr},
    };
    for (const auto& [line, told] : cases) {
        MatchAccount account;
        const auto text = account.Line(nlohmann::json::parse(line));
        if (told) {
            // An ASSERT, not an EXPECT: it ends the test before the next line could dereference an
            // empty optional.
            ASSERT_TRUE(text.has_value()) << line;
            EXPECT_EQ(*text, told) << line;
        } else {
            EXPECT_FALSE(text.has_value()) << line << ": " << text.value_or("");
        }
    }
}

} // namespace
} // namespace hideout
