#include <gtest/gtest.h>

#include <fstream>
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
        while (up < lines.size() && lines[up]["ev"] != "ad_shown") ++up;
        ASSERT_LT(up, lines.size()) << d.dump();
        EXPECT_EQ(lines[up]["frame"].get<int>(), d["frame"].get<int>() + 1) << d.dump();
        EXPECT_EQ(lines[up]["network"], network) << d.dump();
        size_t closed = up + 1;
        while (closed < lines.size() && lines[closed]["ev"] != "ad_closed") ++closed;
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

} // namespace
} // namespace hideout
