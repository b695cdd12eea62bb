#include <gtest/gtest.h>

#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// A short match on a real level: walk, strike a pose, enter placement with the keyboard.
TEST(MatchE2E, KeyboardMatchIsTraced) {
    test::TempDir dir;
    const auto script = dir / "match.jsonl";
    std::ofstream(script) << R"({"t":0.5,"joystick":[0,1],"for":1.0}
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
