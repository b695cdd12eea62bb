#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// The whole loop with a configuration served on loopback (networks started, a grace of one
// request) and the simulated networks on their defaults (every load fills, a full-screen
// advertisement shows for 3 s and closes itself): splash, menu, Play, the opening flyover skipped,
// a won match, Home, Play, the flyover skipped again, a lost match, Replay. Seed 21 draws House,
// then the Warehouse (see GameLoopE2ETest). The order "213" puts LevelPlay first. An interstitial
// pauses the game while it is up (the timer's one, behind its 6.2 s countdown, moves the win 9 s later), so each tap waits for
// the close. Every request a screen makes ends in exactly one decision, in the same frame, naming
// its gate; each one shown comes up on the next frame and closes itself after its show time.
TEST(AdsE2E, EveryRequestOfTheLoopEndsInOneDecision) {
    test::LocalServer server;
    server.Answer("/ads/config.json", 200, R"({"Android": [{"ad_provider": "213", "ad_miss_count": "1"}]})");
    server.Start();
    test::TempDir dir;
    const auto services = dir / "services.json";
    std::ofstream(services) << R"({"jsonLink": ")" << server.Url("/ads/config.json") << R"("})";
    const auto script = dir / "loop.jsonl";
    std::ofstream(script) << "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n"
                             "{\"t\":14.0,\"tap\":\"PlayButton\"}\n"
                             "{\"t\":20.5,\"tap\":\"ContinueButton\"}\n"
                             "{\"t\":21.5,\"tap\":\"SkipBigButton\"}\n"
                             "{\"t\":22.0,\"tap\":\"PlacementButton\"}\n"
                             "{\"t\":158.0,\"tap\":\"WinHomeButton\"}\n"
                             "{\"t\":164.5,\"tap\":\"PlayButton\"}\n"
                             "{\"t\":171.0,\"tap\":\"ContinueButton\"}\n"
                             "{\"t\":172.0,\"tap\":\"SkipCutsceneButton\"}\n"
                             "{\"t\":199.5,\"tap\":\"DeathReplayButton\"}\n";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--wait-network", "--seed", "21", "--dt", "0.05", "--seconds", "203",
                                 "--services", services.string(), "--input", script.string(), "--trace", trace.string(),
                                 "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);

    // A decision that shows: its network's interstitial up on the next frame, closed 3 s later.
    auto checkShown = [&](size_t i) {
        const auto& d = lines[i];
        if (d["result"] != "shown") return;
        const std::string network = d["network"] == "LevelPlayAdsManager" ? "levelplay"
                                    : d["network"] == "AdmobAdsManager"   ? "admob"
                                                                          : "max";
        size_t up = i + 1;
        while (up < lines.size() && !(lines[up]["ev"] == "ad_shown" && test::IsFullScreen(lines[up]))) ++up;
        ASSERT_LT(up, lines.size()) << d.dump();
        EXPECT_EQ(lines[up]["frame"].get<int>(), d["frame"].get<int>() + 1) << d.dump();
        EXPECT_EQ(lines[up]["network"], network) << d.dump();
        size_t closed = up + 1;
        while (closed < lines.size() && !(lines[closed]["ev"] == "ad_closed" && test::IsFullScreen(lines[closed]))) ++closed;
        ASSERT_LT(closed, lines.size()) << d.dump();
        EXPECT_NEAR(lines[closed]["t"].get<double>() - lines[up]["t"].get<double>(), 3.0, 0.06) << d.dump();
    };
    std::vector<std::string> flow;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& e = lines[i];
        const std::string ev = e.value("ev", "");
        if (ev == "player_win" || ev == "player_died") flow.push_back(ev);
        if (ev == "cutscene") flow.push_back("cutscene:" + e.value("what", ""));
        if (ev == "ad_decision" && e["caller"] == "TimerAdManager::TimerRunning") {
            flow.push_back("timer:" + e.value("gate", "") + ":" + e.value("result", ""));
            checkShown(i);
        }
        if (ev == "ad_decision" && e["caller"] == "AdsCalling::ShowGamePausedAppOpen")
            flow.push_back("resume:" + e.value("gate", "") + ":" + e.value("result", ""));
        if (ev != "ad_request") continue;
        std::vector<size_t> decisions;
        for (size_t j = i + 1; j < lines.size() && lines[j]["frame"] == e["frame"]; ++j)
            if (lines[j]["ev"] == "ad_decision" && lines[j]["caller"] == e["caller"]) decisions.push_back(j);
        ASSERT_EQ(decisions.size(), 1u) << e.dump();
        const auto& decision = lines[decisions[0]];
        EXPECT_EQ(decision["kind"], e["kind"]);
        flow.push_back(e.value("caller", "") + ":" + decision.value("gate", "") + ":" + decision.value("result", ""));
        checkShown(decisions[0]);
    }
    const std::vector<std::string> expected = {
        "MainMenu::OnClick_PlayBtn:grace:skipped",
        "cutscene:started",
        "cutscene:skipped", // the first ever: its hint is up, no interstitial
        "cutscene:ended",
        "timer:order:shown",                  // 70 s of play
        "resume:app_open_restricted:skipped", // the resume after each interstitial: an ad moments ago
        "player_win",
        "GameCanvas::ShowWinPanel:order:shown",
        "resume:app_open_restricted:skipped",
        "MainMenu::OnClick_PlayBtn:order:shown",
        "resume:app_open_restricted:skipped",
        "cutscene:started",
        "cutscene:skipped",
        "TimelineAdsManager::SkipCutscene:order:shown",
        "cutscene:ended",
        "resume:app_open_restricted:skipped",
        "player_died",
        "GameCanvas::ShowDeathPanel:order:shown",
        "resume:app_open_restricted:skipped",
    };
    EXPECT_EQ(flow, expected);
    // The replay comes in by the direct path: no flyover.
    const auto scenes = test::EventsNamed(lines, "scene_loaded");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["scene"], "Warehouse");
    std::vector<nlohmann::json> banner; // the natives of the loading screen are decided too
    for (const auto& d : test::EventsNamed(lines, "ad_decision"))
        if (d["kind"] != "native") banner.push_back(d);
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner.front()["kind"], "banner");
    EXPECT_EQ(banner.front()["gate"], "banner_tutorial");
}

// From the menu: Play, Continue and the opening flyover skipped, in the match from 8.5 s on.
const std::string kIntoTheMatch =
    "{\"t\":1.0,\"tap\":\"PlayButton\"}\n"
    "{\"t\":7.5,\"tap\":\"ContinueButton\"}\n"
    "{\"t\":8.5,\"tap\":\"SkipBigButton\"}\n";
const std::string kPauseAt12 = "{\"t\":12.0,\"tap\":\"PauseButton\"}\n";

// A run configured from a loopback server with the document's entry `entry` and the simulated
// networks as `adSim` says, from the menu (or from the splash with `scene` empty), on a data
// folder holding `prefs`, playing `script`.
struct Configured {
    std::string entry, adSim = "{}", prefs = R"({"Show_Ads":{"int":1}})", scene = "MainMenu", script;
    double seconds = 30;
    std::string country; // the region check's answer, when set
};
std::vector<nlohmann::json> RunConfigured(const test::TempDir& dir, const Configured& s) {
    test::LocalServer server;
    server.Answer("/ads/config.json", 200, R"({"Android": [)" + s.entry + "]}");
    server.Answer("/ip", 200, "203.0.113.7");
    server.Answer("/geo/203.0.113.7", 200, R"({"country_code": ")" + s.country + R"("})");
    server.Start();
    const auto services = dir / "services.json";
    std::ofstream(services) << R"({"jsonLink": ")" << server.Url("/ads/config.json") << '"'
                            << (s.country.empty() ? std::string()
                                                  : R"(, "ipEchoUrl": ")" + server.Url("/ip") + R"(", "geolocationUrl": ")" +
                                                        server.Url("/geo/") + '"')
                            << "}";
    std::ofstream(dir / "adsim.json") << s.adSim;
    const auto script = dir / "play.jsonl";
    std::ofstream(script) << s.script;
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"values":)" << s.prefs << R"(,"version":1})";
    const auto trace = dir / "t.jsonl";
    std::vector<std::string> args = {"--headless", "--wait-network",
                                     "--seed",     "1",
                                     "--dt",       "0.05",
                                     "--seconds",  std::to_string(s.seconds),
                                     "--services", services.string(),
                                     "--ad-sim",   (dir / "adsim.json").string(),
                                     "--input",    script.string(),
                                     "--trace",    trace.string(),
                                     "--data-dir", data.string()};
    if (!s.scene.empty()) args.insert(args.end(), {"--scene", s.scene});
    auto run = test::RunHideout(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadTrace(trace);
}

// From the menu with a 10 s timer period and a 5 s cooldown (the grace over): Play, Continue, the
// flyover skipped, then `taps`.
std::vector<nlohmann::json> RunWithTheTimer(const test::TempDir& dir, const std::string& adSim, const std::string& taps,
                                            double seconds) {
    Configured s;
    s.entry = R"({"ad_provider": "213", "TimeInSec": "10", "CoolDownTime": "5"})";
    s.adSim = adSim;
    s.script = kIntoTheMatch + taps;
    s.seconds = seconds;
    return RunConfigured(dir, s);
}

std::vector<nlohmann::json> DecisionsOf(const std::vector<nlohmann::json>& lines, const std::string& caller) {
    std::vector<nlohmann::json> out;
    for (const auto& d : test::EventsNamed(lines, "ad_decision"))
        if (d["caller"] == caller) out.push_back(d);
    return out;
}

// The timer's interstitial comes up behind its countdown and closes after 3 s; the pause button,
// tapped 0.4 s after the close, gets no interstitial: the cooldown runs until 5 s after the close.
TEST(AdsE2E, NoInterstitialWithinTheCooldownAfterTheTimersOneClosed) {
    test::TempDir dir;
    const auto lines = RunWithTheTimer(dir, "{}", "{\"t\":20.6,\"tap\":\"PauseButton\"}\n", 30);
    const auto closed = test::FullScreenEvents(lines, "ad_closed");
    ASSERT_EQ(closed.size(), 1u) << "the timer's interstitial only";
    const auto timer = DecisionsOf(lines, "TimerAdManager::TimerRunning");
    ASSERT_EQ(timer.size(), 1u);
    EXPECT_EQ(timer[0]["result"], "shown");
    const auto pause = DecisionsOf(lines, "GameCanvas::OnClick_PauseBtn");
    ASSERT_EQ(pause.size(), 1u);
    const double sinceClose = pause[0]["t"].get<double>() - closed[0]["t"].get<double>();
    EXPECT_GT(sinceClose, 0.0);
    EXPECT_LT(sinceClose, 5.0);
    EXPECT_EQ(pause[0]["gate"], "cooldown");
    EXPECT_EQ(pause[0]["result"], "skipped");
    EXPECT_EQ(test::FullScreenEvents(lines, "ad_shown").size(), 1u);
}

// Every network failing and no in-house promotion configured: the timer still asks, every period
// after its cooldown, but no countdown stops the match for an advertisement that cannot come.
TEST(AdsE2E, NoCountdownWhenNothingCanShow) {
    test::TempDir dir;
    const auto lines = RunWithTheTimer(dir, R"({"*": {"interstitial": {"fill": 0}}})", "", 45);
    const auto timer = DecisionsOf(lines, "TimerAdManager::TimerRunning");
    ASSERT_GE(timer.size(), 2u);
    for (const auto& d : timer) EXPECT_EQ(d["result"], "no_fill") << d.dump();
    EXPECT_TRUE(test::EventsNamed(lines, "ad_prompt").empty());
    EXPECT_TRUE(test::FullScreenEvents(lines, "ad_shown").empty());
}

// The pause button's interstitial closes over the open pause menu, which stops game time: the
// network that showed it reloads all the same, about a second after the close.
TEST(AdsE2E, TheNetworkReloadsBehindThePauseMenu) {
    test::TempDir dir;
    Configured s;
    s.entry = R"({"ad_provider": "123"})";
    s.script = kIntoTheMatch + kPauseAt12;
    s.seconds = 25;
    const auto lines = RunConfigured(dir, s);
    const auto pause = DecisionsOf(lines, "GameCanvas::OnClick_PauseBtn");
    ASSERT_EQ(pause.size(), 1u);
    EXPECT_EQ(pause[0]["result"], "shown");
    EXPECT_EQ(pause[0]["network"], "AdmobAdsManager");
    const auto closed = test::FullScreenEvents(lines, "ad_closed");
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_FALSE(test::EventsNamed(lines, "panel_shown").empty());
    EXPECT_EQ(test::EventsNamed(lines, "panel_shown").back()["panel"], "PauseMenu") << "still open";
    int reloads = 0;
    for (const auto& e : test::EventsNamed(lines, "ad_load")) {
        const double after = e["t"].get<double>() - closed[0]["t"].get<double>();
        reloads += e["network"] == "admob" && e["kind"] == "interstitial" && after > 0 && after < 2.0;
    }
    EXPECT_EQ(reloads, 1);
}

// The configuration's order keeps its digits, whatever stands between them: with LevelPlay first,
// the pause button's interstitial comes from LevelPlay.
TEST(AdsE2E, TheConfiguredOrderDecidesTheNetwork) {
    for (const char* order : {"2;1;3", "2130", "2, 1, 3"}) {
        SCOPED_TRACE(order);
        test::TempDir dir;
        Configured s;
        s.entry = std::string(R"({"ad_provider": ")") + order + R"("})";
        s.script = kIntoTheMatch + kPauseAt12;
        s.seconds = 13;
        const auto lines = RunConfigured(dir, s);
        const auto config = test::EventsNamed(lines, "ads_config");
        ASSERT_EQ(config.size(), 1u);
        EXPECT_EQ(config[0]["applied"], nlohmann::json::array({"ad_provider"}));
        const auto pause = DecisionsOf(lines, "GameCanvas::OnClick_PauseBtn");
        ASSERT_EQ(pause.size(), 1u);
        EXPECT_EQ(pause[0]["network"], "LevelPlayAdsManager");
        EXPECT_EQ(pause[0]["result"], "shown");
    }
}

// What is loaded is what can show. With advertisements switched off by the configuration, from
// the splash of a first start: AdMob and MAX never start, LevelPlay loads only its rewarded video,
// and no banner tutorial comes. In China: only LevelPlay's interstitials are loaded, and banners
// and natives still load.
TEST(AdsE2E, OnlyWhatCanShowIsLoaded) {
    struct Case {
        const char* name;
        std::string entry, prefs, country;
        std::vector<std::string> interstitials; // the networks that load one
        bool bannersAndNatives;
    };
    const Case cases[] = {
        {"advertisements off", R"({"ad_provider": "123", "Disable_Ads": "yes"})", R"({})", "", {}, false},
        {"China",
         R"({"ad_provider": "123", "ad_provider_Banner": "admob"})",
         R"({"BannerTutorial":{"int":1}})",
         "CN",
         {"levelplay"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Configured s;
        s.entry = c.entry;
        s.prefs = c.prefs;
        s.country = c.country;
        s.scene = ""; // from the splash
        s.seconds = 25;
        const auto lines = RunConfigured(dir, s);
        if (!c.country.empty()) {
            const auto region = test::EventsNamed(lines, "region");
            ASSERT_EQ(region.size(), 1u);
            EXPECT_EQ(region[0]["rule"], "china");
        }
        // What the networks answer once the configuration is in (a native asked for before it is
        // turned down by AdMob's unstarted SDK).
        std::vector<nlohmann::json> loads;
        bool configured = false;
        for (const auto& e : lines) {
            configured = configured || e["ev"] == "ads_config";
            if (configured && e["ev"] == "ad_load") loads.push_back(e);
        }
        std::set<std::string> interstitials, others;
        for (const auto& e : loads) {
            const std::string network = e["network"], kind = e["kind"];
            if (kind == "interstitial") interstitials.insert(network);
            if (kind == "banner" || kind == "native" || kind == "mrec") others.insert(network + " " + kind);
            if (kind == "rewarded") { EXPECT_EQ(network, "levelplay"); }
        }
        EXPECT_EQ(std::vector<std::string>(interstitials.begin(), interstitials.end()), c.interstitials);
        EXPECT_EQ(!others.empty(), c.bannersAndNatives);
        int rewarded = 0;
        for (const auto& e : loads) rewarded += e["kind"] == "rewarded";
        EXPECT_GE(rewarded, 1) << "LevelPlay's rewarded video";
        int tutorial = 0;
        for (const auto& e : test::EventsNamed(lines, "banner_hide")) tutorial += e["what"] == "tutorial_shown";
        EXPECT_EQ(tutorial, 0);
    }
}

} // namespace
} // namespace hideout
