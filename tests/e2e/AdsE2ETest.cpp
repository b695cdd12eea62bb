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
// request): splash, menu, Play, the opening flyover skipped, a won match, Home, Play, the flyover
// skipped again, a lost match, Replay. Seed 21 draws House, then the Warehouse (see GameLoopE2ETest).
// Every request a screen makes ends in exactly one decision, in the same frame, naming its gate.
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
                             "{\"t\":143.5,\"tap\":\"WinHomeButton\"}\n"
                             "{\"t\":150.0,\"tap\":\"PlayButton\"}\n"
                             "{\"t\":156.5,\"tap\":\"ContinueButton\"}\n"
                             "{\"t\":157.5,\"tap\":\"SkipCutsceneButton\"}\n"
                             "{\"t\":178.5,\"tap\":\"DeathReplayButton\"}\n";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--wait-network", "--seed", "21", "--dt", "0.05", "--seconds", "182", "--services",
                                 services.string(), "--input", script.string(), "--trace", trace.string(), "--data-dir",
                                 (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);

    std::vector<std::string> flow;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& e = lines[i];
        const std::string ev = e.value("ev", "");
        if (ev == "player_win" || ev == "player_died") flow.push_back(ev);
        if (ev == "cutscene") flow.push_back("cutscene:" + e.value("what", ""));
        if (ev == "ad_decision" && e["caller"] == "TimerAdManager::TimerRunning")
            flow.push_back("timer:" + e.value("gate", "") + ":" + e.value("result", ""));
        if (ev != "ad_request") continue;
        std::vector<nlohmann::json> decisions;
        for (size_t j = i + 1; j < lines.size() && lines[j]["frame"] == e["frame"]; ++j)
            if (lines[j]["ev"] == "ad_decision" && lines[j]["caller"] == e["caller"]) decisions.push_back(lines[j]);
        ASSERT_EQ(decisions.size(), 1u) << e.dump();
        EXPECT_EQ(decisions[0]["kind"], e["kind"]);
        flow.push_back(e.value("caller", "") + ":" + decisions[0].value("gate", "") + ":" + decisions[0].value("result", ""));
    }
    const std::vector<std::string> expected = {
        "MainMenu::OnClick_PlayBtn:grace:skipped",
        "cutscene:started",
        "cutscene:skipped", // the first ever: its hint is up, no interstitial
        "cutscene:ended",
        "timer:in_house:no_fill", // 70 s of play; the networks have nothing and no promotion stands in
        "player_win",
        "GameCanvas::ShowWinPanel:in_house:no_fill",
        "MainMenu::OnClick_PlayBtn:in_house:no_fill",
        "cutscene:started",
        "cutscene:skipped",
        "TimelineAdsManager::SkipCutscene:in_house:no_fill",
        "cutscene:ended",
        "player_died",
        "GameCanvas::ShowDeathPanel:in_house:no_fill",
    };
    EXPECT_EQ(flow, expected);
    // The replay comes in by the direct path: no flyover.
    const auto scenes = test::EventsNamed(lines, "scene_loaded");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["scene"], "Warehouse");
    const auto banner = test::EventsNamed(lines, "ad_decision");
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner.front()["kind"], "banner");
    EXPECT_EQ(banner.front()["gate"], "banner_tutorial");
}

} // namespace
} // namespace hideout
