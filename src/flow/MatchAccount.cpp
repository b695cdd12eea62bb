/*
 * Turns trace events, given as JSON objects, into timed English sentences. Line takes the event's
 * name and hands it with the whole object to Sentence, which picks the wording by name and, for
 * some events, by further fields; the small helpers read those fields and phrase their values. An
 * empty optional from Sentence means the event is not told, and Line passes that on without adding
 * a time.
 */
#include "flow/MatchAccount.h"

#include <cmath>
#include <cstdio>

namespace hideout {

namespace {

// A missing key gives an empty string; a value that is not a string gives its JSON text, so an
// index of 3 becomes "3".
std::string Text(const nlohmann::json& e, const char* key) {
    const auto it = e.find(key);
    if (it == e.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// A missing or non-numeric field counts as 0, so an event without "t" is told at 0.0 s.
double Number(const nlohmann::json& e, const char* key) {
    const auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string SceneName(const std::string& scene) {
    if (scene == "Splash") return "the splash screen";
    if (scene == "MainMenu") return "the main menu";
    return "the level " + scene;
}

// Any mode other than the two named here reads as a return to walking.
std::string ModeName(const std::string& mode) {
    if (mode == "CharPlacement") return "placement mode: the player drags the hider about";
    if (mode == "CharPaint") return "paint mode: the player paints the hider";
    return "walking again";
}

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

} // namespace

std::optional<std::string> MatchAccount::Line(const nlohmann::json& event) {
    if (!event.is_object()) return std::nullopt;
    const std::optional<std::string> sentence = Sentence(Text(event, "ev"), event);
    if (!sentence) return std::nullopt;
    char time[32];
    std::snprintf(time, sizeof time, "%7.1f s  ", Number(event, "t"));
    return time + *sentence;
}

std::optional<std::string> MatchAccount::Sentence(const std::string& ev, const nlohmann::json& e) {
    if (ev == "scene_loaded") {
        scene_ = Text(e, "scene");
        return "entered " + SceneName(scene_);
    }
    if (ev == "spawn") {
        const auto& p = e.value("player", nlohmann::json::array());
        const auto& s = e.value("enemy", nlohmann::json::array());
        std::string away;
        // The distance is added only when both positions have three coordinates. It uses the first
        // and third, so (0, 1, 0) and (30, 5, 40) are 50 m apart.
        if (p.size() == 3 && s.size() == 3)
            away = ", " + Fixed(std::hypot(p[0].get<double>() - s[0].get<double>(), p[2].get<double>() - s[2].get<double>()), 0) +
                   " m away";
        return "the player starts on spawn point " + Text(e, "index") + ", a seeker on point " + Text(e, "enemyIndex") + away;
    }
    if (ev == "cutscene") {
        const std::string what = Text(e, "what");
        if (what == "started") return "the opening flyover plays";
        if (what == "skipped") return "the player skipped the flyover";
        return std::nullopt;
    }
    if (ev == "player_control") return "the player has control: the countdown and the seekers start";
    if (ev == "mode_change") return ModeName(Text(e, "mode"));
    if (ev == "pose") return e.value("on", false) ? "the hider strikes a hide pose" : std::optional<std::string>("the hider stands up");
    if (ev == "placement" && Text(e, "what") == "snap") return "the hider is snapped flat against a wall";
    if (ev == "seeker_state") {
        const std::string seeker = Text(e, "seeker"), to = Text(e, "to"), from = Text(e, "from");
        if (to == "Alerted") return seeker + " noticed the player nearby and comes looking";
        // A roll of 12.4 against a chance of 35 reads "rolled 12 under 35 %". A change to Firing
        // without a roll matches no case here and is not told.
        if (to == "Firing" && e.contains("roll"))
            return seeker + " found the player (rolled " + Fixed(Number(e, "roll"), 0) + " under " + Fixed(Number(e, "chance"), 0) +
                   " %) and opens fire";
        if (to == "Searching" && from == "Firing") return seeker + " was shooting at cover and searches again";
        // Roaming reached from a state outside this list is left out, as there was no search to
        // give up.
        if (to == "Roaming" && (from == "Searching" || from == "SearchWaiting" || from == "Alerted" || from == "Firing"))
            return seeker + " gave up the search";
        return std::nullopt;
    }
    if (ev == "player_died") return "the player was shot and lost the match";
    if (ev == "player_win") return "the player stayed hidden until the countdown ended and won";
    if (ev == "ad_shown") return "an advertisement (" + Text(e, "kind") + ") was shown";
    if (ev == "quit") return "the run ended (" + Text(e, "reason") + ")";
    // Unknown event names end here, and so does a placement event other than a snap.
    return std::nullopt;
}

} // namespace hideout
