#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// The flow events of a trace as "ev:detail", levels named "Level".
std::vector<std::string> Flow(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace) {
        const std::string ev = e.value("ev", "");
        if (ev == "scene_loaded") {
            const std::string scene = e.value("scene", "");
            out.push_back(ev + ":" + (scene == "Splash" || scene == "MainMenu" ? scene : "Level"));
        } else if (ev == "panel_shown") {
            out.push_back(ev + ":" + e.value("panel", ""));
        } else if (ev == "ad_request") {
            out.push_back(ev + ":" + e.value("kind", "") + "@" + e.value("caller", ""));
        } else if (ev == "analytics") {
            out.push_back(ev + ":" + e.value("screen", ""));
        }
    }
    return out;
}

void WriteScript(const std::filesystem::path& file, const std::string& lines) { std::ofstream(file) << lines; }

TEST(GameLoop, ColdStartThroughTheSplashAndTheMenuIntoALevel) {
    test::TempDir dir;
    const auto script = dir / "loop.jsonl";
    const auto trace = dir / "t.jsonl";
    // The prompt comes at 12 s; the gameplay hold of 3 s after Play puts the next one at 20 s.
    WriteScript(script,
                "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n"
                "{\"t\":14.0,\"tap\":\"PlayButton\"}\n"
                "{\"t\":20.5,\"tap\":\"ContinueButton\"}\n");
    auto run = test::RunHideout({"--headless", "--seed", "3", "--seconds", "22", "--input", script.string(), "--trace",
                                 trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const std::vector<std::string> expected = {
        "scene_loaded:Splash",
        "panel_shown:Splash",
        "panel_shown:LoadingPanel",
        "panel_shown:ContinuePrompt",
        "scene_loaded:MainMenu",
        "panel_shown:MainMenu",
        "analytics:MainMenu",
        "panel_shown:LoadingPanel",
        "ad_request:interstitial@MainMenu::OnClick_PlayBtn",
        "analytics:MainMenu_PlayBtn",
        "analytics:Hide Banner Tutorial Started", // a first start: 3 s after the menu
        "panel_shown:ContinuePrompt",
        "scene_loaded:Level",
        "analytics:Gameplay",
    };
    std::vector<std::string> flow = Flow(lines);
    // Whatever the match interface reports after the level start is not this test's business.
    const auto gameplay = std::find(flow.begin(), flow.end(), "analytics:Gameplay");
    ASSERT_NE(gameplay, flow.end()) << run.output;
    flow.erase(gameplay + 1, flow.end());
    EXPECT_EQ(flow, expected);

    // The tap continued at once: the menu arrived well before the automatic continue at 17 s.
    for (const auto& e : test::EventsNamed(lines, "scene_loaded")) {
        if (e["scene"] == "MainMenu") { EXPECT_LT(e["t"].get<double>(), 13.0); }
    }
    // The menu music started, the level stopped it.
    const auto music = test::EventsNamed(lines, "music");
    ASSERT_GE(music.size(), 3u);
    EXPECT_FALSE(music.back()["playing"].get<bool>());
}

// A match entered from the menu opens with the flyover; the player gets control when it ends,
// and only then do the seekers' start delay run: none moves within 3 s of that, at any seed.
TEST(GameLoop, SeekersWaitTheirStartDelayFromWhenThePlayerGetsControl) {
    for (const char* seed : {"3", "4", "5"}) {
        test::TempDir dir;
        const auto script = dir / "loop.jsonl";
        const auto trace = dir / "t.jsonl";
        WriteScript(script,
                    "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n"
                    "{\"t\":14.0,\"tap\":\"PlayButton\"}\n"
                    "{\"t\":20.5,\"tap\":\"ContinueButton\"}\n");
        auto run = test::RunHideout({"--headless", "--seed", seed, "--seconds", "32", "--input", script.string(), "--trace",
                                     trace.string(), "--data-dir", (dir / "data").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto lines = ReadTrace(trace);
        double ended = -1, control = -1, firstMove = -1;
        for (const auto& e : lines) {
            const std::string ev = e.value("ev", "");
            if (ev == "cutscene" && e["what"] == "ended" && ended < 0) ended = e["t"].get<double>();
            if (ev == "player_control" && control < 0) control = e["t"].get<double>();
            if (ev == "seeker_state" && firstMove < 0) firstMove = e["t"].get<double>();
        }
        ASSERT_GT(ended, 20.0) << seed; // the flyover played
        EXPECT_GE(control, ended) << seed;
        EXPECT_LE(control, ended + 0.05) << seed;
        ASSERT_GT(firstMove, 0.0) << seed;
        EXPECT_GE(firstMove, control + 3.0) << seed;
        EXPECT_EQ(test::EventsNamed(lines, "player_control").size(), 1u) << seed;
    }
}

TEST(GameLoop, SettingsChangedInOneRunAreInForceAfterARestart) {
    test::TempDir dir;
    const auto data = (dir / "data").string();
    const auto script = dir / "settings.jsonl";
    WriteScript(script,
                "{\"t\":0.5,\"tap\":\"SettingsButton\"}\n"
                "{\"t\":1.0,\"tap\":\"MusicSlider\"}\n" // the middle of the track: 50 %
                "{\"t\":1.5,\"tap\":\"QualityHighButton\"}\n"
                "{\"t\":2.0,\"tap\":\"SettingsDoneButton\"}\n");
    auto first =
        test::RunHideout({"--headless", "--scene", "MainMenu", "--seconds", "3", "--input", script.string(), "--data-dir", data});
    ASSERT_EQ(first.exitCode, 0) << first.output;

    const auto reopen = dir / "reopen.jsonl";
    const auto trace = dir / "t.jsonl";
    WriteScript(reopen, "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n{\"t\":13.5,\"tap\":\"SettingsButton\"}\n");
    auto second = test::RunHideout(
        {"--headless", "--seconds", "14", "--input", reopen.string(), "--trace", trace.string(), "--data-dir", data});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto lines = ReadTrace(trace);
    const auto quality = test::EventsNamed(lines, "quality");
    ASSERT_FALSE(quality.empty());
    EXPECT_EQ(quality.front()["level"], "High"); // from the first frame of the splash
    const auto settings = test::EventsNamed(lines, "settings");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_NEAR(settings[0]["volume"].get<double>(), 50.0, 2.0);
    EXPECT_NEAR(settings[0]["sound"].get<double>(), 100.0, 1e-6);
    EXPECT_EQ(settings[0]["quality"], 2);
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

// The whole loop in one run: splash, menu, Play, a won match, Home, Play, a lost match, Replay.
// Seed 21 draws House, then the Warehouse. The first time the player waits out the countdown in placement mode,
// where the hide score (0.52) is above every seeker's chance, so the win does not depend on how
// random numbers are drawn; the second time it stands in the open and is found.
TEST(GameLoop, WinHomePlayDeathReplayInOneRun) {
    test::TempDir dir;
    const auto script = dir / "loop.jsonl";
    const auto trace = dir / "t.jsonl";
    WriteScript(script,
                "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n"
                "{\"t\":14.0,\"tap\":\"PlayButton\"}\n"
                "{\"t\":20.5,\"tap\":\"ContinueButton\"}\n"
                "{\"t\":21.5,\"tap\":\"SkipBigButton\"}\n" // the opening flyover, the first time
                "{\"t\":22.0,\"tap\":\"PlacementButton\"}\n"
                "{\"t\":145.0,\"tap\":\"WinHomeButton\"}\n"
                "{\"t\":151.5,\"tap\":\"PlayButton\"}\n"
                "{\"t\":158.0,\"tap\":\"ContinueButton\"}\n"
                "{\"t\":159.0,\"tap\":\"SkipCutsceneButton\"}\n"
                "{\"t\":180.0,\"tap\":\"DeathReplayButton\"}\n");
    auto run = test::RunHideout({"--headless", "--seed", "21", "--dt", "0.05", "--seconds", "183.5", "--input", script.string(),
                                 "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> flow;
    for (const auto& e : ReadTrace(trace)) {
        const std::string ev = e.value("ev", "");
        if (ev == "scene_loaded") flow.push_back("scene:" + e.value("scene", ""));
        if (ev == "player_win" || ev == "player_died") flow.push_back(ev);
        if (ev == "panel_shown" && (e["panel"] == "win" || e["panel"] == "death"))
            flow.push_back("panel:" + e.value("panel", ""));
        if (ev == "ad_request") flow.push_back("ad:" + e.value("caller", ""));
    }
    const std::vector<std::string> expected = {"scene:Splash",
                                               "scene:MainMenu",
                                               "ad:MainMenu::OnClick_PlayBtn",
                                               "scene:House",
                                               "player_win",
                                               "ad:GameCanvas::ShowWinPanel",
                                               "panel:win",
                                               "scene:MainMenu",
                                               "ad:MainMenu::OnClick_PlayBtn",
                                               "scene:Warehouse",
                                               "ad:TimelineAdsManager::SkipCutscene", // the flyover skipped
                                               "player_died",
                                               "panel:death",
                                               "ad:GameCanvas::ShowDeathPanel",
                                               "scene:Warehouse"};
    EXPECT_EQ(flow, expected);
}

} // namespace
} // namespace hideout
