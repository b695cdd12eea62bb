#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// The player stands still and exposed 8 m from where House's seeker starts (spawn point 5, the
// seeker on point 0): once its start delay is over the seeker is alerted, rolls, opens fire and
// its first bullet kills the player.
TEST(SeekerMatch, ExposedPlayerIsFoundShotAndKilled) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"values":{"PlayerSpawnIndex":{"int":5}},"version":1})";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "House", "--seed", "1", "--seconds", "20", "--trace", trace.string(),
                                 "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const auto lines = ReadTrace(trace);

    const auto spawn = test::EventsNamed(lines, "spawn");
    ASSERT_EQ(spawn.size(), 1u);
    ASSERT_EQ(spawn[0]["index"], 5);

    // In order: alerted, a successful roll to Firing, a shot by that seeker, the death.
    size_t alerted = lines.size(), firing = lines.size(), shot = lines.size(), died = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& e = lines[i];
        const std::string ev = e.value("ev", "");
        if (ev == "seeker_state" && e["to"] == "Alerted" && alerted == lines.size()) alerted = i;
        if (ev == "seeker_state" && e["to"] == "Firing" && firing == lines.size()) firing = i;
        if (ev == "shot" && firing < i && shot == lines.size()) shot = i;
        if (ev == "player_died" && died == lines.size()) died = i;
    }
    ASSERT_LT(alerted, firing);
    ASSERT_LT(firing, shot);
    ASSERT_LT(shot, died);
    const auto& roll = lines[firing];
    EXPECT_EQ(roll["seeker"], "Seeker0");
    EXPECT_LT(roll["roll"].get<double>(), roll["chance"].get<double>());
    EXPECT_DOUBLE_EQ(roll["chance"].get<double>(), 35.0); // standing still in the open: hide score 0
    EXPECT_GE(lines[alerted]["t"].get<double>(), 3.0);    // nothing before the start delay
    EXPECT_EQ(lines[shot]["seeker"], "Seeker0");
    // The bullet of that shot: the death follows within its flight, where the player stood.
    EXPECT_LT(lines[died]["t"].get<double>() - lines[shot]["t"].get<double>(), 0.5);
    EXPECT_NEAR(lines[died]["position"][0].get<double>(), spawn[0]["player"][0].get<double>(), 0.05);
    EXPECT_NEAR(lines[died]["position"][2].get<double>(), spawn[0]["player"][2].get<double>(), 0.05);
    EXPECT_EQ(test::EventsNamed(lines, "player_died").size(), 1u);
}

} // namespace
} // namespace hideout
