#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// A short match on a real level, all on the keyboard: walk a second forward (W), strike a pose,
// enter placement.
TEST(MatchE2E, KeyboardMatchIsTraced) {
    test::TempDir dir;
    const auto script = dir / "match.jsonl";
    std::ofstream(script) << R"({"t":0.5,"key":"W","for":1.0}
{"t":2.0,"key":"2"}
{"t":2.5,"key":"L"}
)";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Warehouse", "--seed", "3", "--input", script.string(), "--trace",
                                 trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = ReadTrace(trace);

    auto spawn = test::EventsNamed(lines, "spawn");
    ASSERT_EQ(spawn.size(), 1u);
    EXPECT_EQ(spawn[0]["index"], 0);
    EXPECT_EQ(spawn[0]["enemyIndex"], 1);

    auto pose = test::EventsNamed(lines, "pose");
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_EQ(pose[0]["index"], 2);

    auto modes = test::EventsNamed(lines, "mode_change");
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]["mode"], "CharPlacement");

    // The walk: from the spawn, a second at walking speed (2 m/s, after its short acceleration)
    // straight along where the camera looked, then standing still until placement.
    auto players = test::EventsNamed(lines, "player");
    ASSERT_GE(players.size(), 2u);
    const auto& first = players.front();
    const nlohmann::json* atPlacement = nullptr;
    for (const auto& p : players)
        if (p["frame"] == modes[0]["frame"]) atPlacement = &p;
    ASSERT_NE(atPlacement, nullptr);
    EXPECT_LT(first["t"].get<double>(), 0.5);
    EXPECT_NEAR(first["position"][0].get<double>(), spawn[0]["player"][0].get<double>(), 0.05);
    EXPECT_NEAR(first["position"][2].get<double>(), spawn[0]["player"][2].get<double>(), 0.05);
    const double dx = (*atPlacement)["position"][0].get<double>() - first["position"][0].get<double>();
    const double dz = (*atPlacement)["position"][2].get<double>() - first["position"][2].get<double>();
    EXPECT_GT(std::hypot(dx, dz), 1.5);
    EXPECT_LT(std::hypot(dx, dz), 2.2);
    const double heading = std::atan2(dx, dz) * 180.0 / 3.14159265358979;
    EXPECT_LT(std::fabs(std::remainder(heading - (*atPlacement)["cameraYaw"].get<double>(), 360.0)), 5.0);

    auto analytics = test::EventsNamed(lines, "analytics");
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics[0]["screen"], "Gameplay");
    EXPECT_FALSE(test::EventsNamed(lines, "hide_score").empty());
    EXPECT_FALSE(test::EventsNamed(lines, "prefs_saved").empty());
}

// The second match in the same data folder starts on the next spawn point.
TEST(MatchE2E, SpawnIndexRotatesAcrossRuns) {
    test::TempDir dir;
    std::vector<int> indices;
    for (int i = 0; i < 2; ++i) {
        const auto trace = dir / ("t" + std::to_string(i) + ".jsonl");
        auto run = test::RunHideout({"--headless", "--scene", "House", "--frames", "5", "--trace", trace.string(), "--data-dir",
                                     (dir / "data").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto spawn = test::EventsNamed(ReadTrace(trace), "spawn");
        ASSERT_EQ(spawn.size(), 1u);
        indices.push_back(spawn[0]["index"]);
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace hideout
