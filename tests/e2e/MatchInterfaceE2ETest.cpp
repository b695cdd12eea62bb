#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

int Count(const std::vector<nlohmann::json>& trace, const std::string& ev, const std::string& key = {},
          const std::string& value = {}) {
    int n = 0;
    for (const auto& e : test::EventsNamed(trace, ev))
        if (key.empty() || (e.contains(key) && e[key] == value)) ++n;
    return n;
}

// Starts the next match of a fresh data folder on spawn point `index`.
void StartOnSpawn(const std::filesystem::path& data, int index) {
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"values":{"PlayerSpawnIndex":{"int":)" << index << R"(}},"version":1})";
}

// The match controls by their object names: paint and back, a pose from the panel and standing up.
TEST(MatchInterfaceE2E, ButtonsDriveModesAndPoses) {
    test::TempDir dir;
    const auto script = dir / "ui.jsonl";
    std::ofstream(script) << R"({"t":0.3,"tap":"PaintButton"}
{"t":0.6,"tap":"LeaveButton"}
{"t":0.9,"tap":"PoseButton"}
{"t":1.2,"tap":"Pose3Button"}
{"t":1.5,"tap":"ExitPoseButton"}
{"t":1.8,"tap":"RunButton"}
{"t":2.0,"tap":"JumpButton"}
)";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Warehouse", "--seed", "3", "--seconds", "2.5", "--input",
                                 script.string(), "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const auto modes = test::EventsNamed(lines, "mode_change");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0]["mode"], "CharPaint");
    EXPECT_EQ(modes[1]["mode"], "CharController");
    const auto poses = test::EventsNamed(lines, "pose");
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[0]["index"], 3);
    EXPECT_EQ(poses[1]["on"], false);
    EXPECT_EQ(Count(lines, "panel_shown", "panel", "poses"), 1);
    EXPECT_EQ(Count(lines, "analytics", "screen", "Gameplay_PaintBtn"), 1);
}

// Finger drags in a 1280x720 window: one that starts on the joystick (bottom left) walks and
// leaves the camera alone; one on free screen turns the orbit camera.
TEST(MatchInterfaceE2E, TrackpadDragsTurnTheCameraJoystickDragsDoNot) {
    test::TempDir dir;
    const auto script = dir / "drag.jsonl";
    std::ofstream(script) << R"({"t":0.5,"drag":[[173,553],[273,553]],"for":0.5,"finger":0}
{"t":1.5,"drag":[[700,300],[900,300]],"for":0.5,"finger":1}
)";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Warehouse", "--seed", "3", "--seconds", "2.5", "--input",
                                 script.string(), "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto orbits = test::EventsNamed(ReadTrace(trace), "camera_orbit");
    ASSERT_EQ(orbits.size(), 1u);
    EXPECT_GT(orbits[0]["t"].get<double>(), 1.5);
    EXPECT_GT(orbits[0]["turned"].get<double>(), 20.0);
    EXPECT_NEAR(orbits[0]["tilted"].get<double>(), 0.0, 0.01);
}

// Stick forward walks where the camera looks: on spawn 3 of the warehouse the character starts
// facing the camera; after a trackpad drag turns the camera, a held stick walks along the
// camera's forward, and the mode changes trace where the player stands.
TEST(MatchInterfaceE2E, StickForwardWalksAlongTheCameraAfterItTurned) {
    test::TempDir dir;
    StartOnSpawn(dir / "data", 3);
    const auto script = dir / "walk.jsonl";
    std::ofstream(script) << R"({"t":0.2,"drag":[[700,300],[1000,300]],"for":0.4,"finger":1}
{"t":0.9,"joystick":[0,1],"for":2.4}
{"t":3.6,"tap":"PaintButton"}
{"t":3.8,"tap":"LeaveButton"}
)";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Warehouse", "--seed", "3", "--seconds", "4", "--input",
                                 script.string(), "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    ASSERT_EQ(test::EventsNamed(lines, "spawn")[0]["index"], 3);
    const auto orbits = test::EventsNamed(lines, "camera_orbit");
    ASSERT_EQ(orbits.size(), 1u);
    EXPECT_GT(std::fabs(orbits[0]["turned"].get<double>()), 30.0);

    // Two once-a-second samples taken while the stick is held, a second apart.
    const auto players = test::EventsNamed(lines, "player");
    const nlohmann::json* from = nullptr;
    const nlohmann::json* to = nullptr;
    for (const auto& e : players) {
        const double t = e["t"];
        if (!from && t > 1.4 && t < 2.6)
            from = &e;
        else if (from && !to && t > from->at("t").get<double>() + 0.9 && t < 3.3)
            to = &e;
    }
    ASSERT_TRUE(from && to) << players.size();
    const double dx = (*to)["position"][0].get<double>() - (*from)["position"][0].get<double>();
    const double dz = (*to)["position"][2].get<double>() - (*from)["position"][2].get<double>();
    EXPECT_GT(std::hypot(dx, dz), 1.0);
    const double travel = std::atan2(dx, dz) * 180.0 / 3.14159265358979;
    for (const nlohmann::json* sample : {from, to}) {
        const double camera = (*sample)["cameraYaw"];
        EXPECT_LT(std::fabs(std::remainder(travel - camera, 360.0)), 5.0) << travel << " vs camera " << camera;
        EXPECT_LT(std::fabs(std::remainder(travel - (*sample)["yaw"].get<double>(), 360.0)), 5.0);
    }

    // Each mode change writes where the player is, in the frame of the change.
    const auto modes = test::EventsNamed(lines, "mode_change");
    ASSERT_EQ(modes.size(), 2u);
    for (const auto& mode : modes) {
        int same = 0;
        for (const auto& e : players) same += e["frame"] == mode["frame"];
        EXPECT_EQ(same, 1) << mode["mode"];
    }
}

// Shot in the open on House's spawn point 1 (found there with seed 6): the death panel two
// seconds of game time later, one interstitial, no win.
TEST(MatchInterfaceE2E, DeathShowsThePanelTwoSecondsLater) {
    test::TempDir dir;
    StartOnSpawn(dir / "data", 1);
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "House", "--seed", "6", "--dt", "0.05", "--seconds", "21", "--trace",
                                 trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const auto died = test::EventsNamed(lines, "player_died");
    ASSERT_EQ(died.size(), 1u);
    const auto fail = test::EventsNamed(lines, "analytics");
    int failFrame = -1;
    for (const auto& e : fail)
        if (e["screen"] == "Gameplay_Fail") failFrame = e["frame"];
    EXPECT_EQ(failFrame, died[0]["frame"]);
    const auto panels = test::EventsNamed(lines, "panel_shown");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]["panel"], "death");
    EXPECT_NEAR(panels[0]["after"].get<double>(), 2.0, 0.06);
    EXPECT_EQ(Count(lines, "ad_request", "kind", "interstitial"), 1);
    EXPECT_EQ(Count(lines, "player_win"), 0);
}

// Hidden in placement mode from the start until the countdown ends: a hide score of 0.52 there,
// above the seekers' 35 % chance, so no roll can find the player however the numbers fall. The
// win, then two seconds of game time later the win panel with one interstitial.
TEST(MatchInterfaceE2E, SurvivingTheCountdownWins) {
    test::TempDir dir;
    StartOnSpawn(dir / "data", 4);
    const auto script = dir / "hide.jsonl";
    std::ofstream(script) << R"({"t":0.3,"tap":"PlacementButton"}
)";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Garden", "--seed", "1", "--dt", "0.05", "--seconds", "123", "--input",
                                 script.string(), "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    ASSERT_EQ(test::EventsNamed(lines, "spawn")[0]["index"], 4);
    EXPECT_TRUE(test::EventsNamed(lines, "player_died").empty());
    const auto win = test::EventsNamed(lines, "player_win");
    ASSERT_EQ(win.size(), 1u);
    EXPECT_NEAR(win[0]["t"].get<double>(), 120.0, 0.06);
    int completeFrame = -1;
    for (const auto& e : test::EventsNamed(lines, "analytics"))
        if (e["screen"] == "Gameplay_Complete") completeFrame = e["frame"];
    EXPECT_EQ(completeFrame, win[0]["frame"]);
    int panels = 0;
    for (const auto& e : test::EventsNamed(lines, "panel_shown")) {
        if (e["panel"] != "win") continue;
        ++panels;
        EXPECT_NEAR(e["after"].get<double>(), 2.0, 0.06);
    }
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(Count(lines, "panel_shown", "panel", "death"), 0);
    EXPECT_EQ(Count(lines, "ad_request", "kind", "interstitial"), 1);
}

// The phone turned upright for ten seconds in the middle of a match: the turn screen covers it and
// the countdown waits, so the win comes ten seconds late.
TEST(MatchInterfaceE2E, TurningThePhoneUprightHoldsTheMatch) {
    test::TempDir dir;
    StartOnSpawn(dir / "data", 4);
    const auto script = dir / "turn.jsonl";
    std::ofstream(script) << R"({"t":0.3,"tap":"PlacementButton"}
{"t":20,"screen":[1080,2400]}
{"t":30,"screen":[1280,720]}
)";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Garden", "--seed", "1", "--dt", "0.05", "--seconds", "133", "--input",
                                 script.string(), "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const auto turns = test::EventsNamed(lines, "turn_phone");
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0]["what"], "shown");
    EXPECT_NEAR(turns[0]["t"].get<double>(), 20.0, 0.06);
    EXPECT_EQ(turns[1]["what"], "hidden");
    EXPECT_NEAR(turns[1]["t"].get<double>(), 30.0, 0.06);
    const auto win = test::EventsNamed(lines, "player_win");
    ASSERT_EQ(win.size(), 1u);
    EXPECT_NEAR(win[0]["t"].get<double>(), 130.0, 0.11);
    EXPECT_TRUE(test::EventsNamed(lines, "player_died").empty());
}

} // namespace
} // namespace hideout
