#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// The player stands still and exposed on House's spawn point 4 (the seeker starts on point 5, out
// of range): with seed 6 the seeker's roaming brings it within range, it is alerted, rolls, opens
// fire and its first bullet kills the player.
TEST(SeekerMatch, ExposedPlayerIsFoundShotAndKilled) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"values":{"PlayerSpawnIndex":{"int":4}},"version":1})";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "House", "--seed", "6", "--seconds", "20", "--trace", trace.string(),
                                 "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const auto lines = ReadTrace(trace);

    const auto spawn = test::EventsNamed(lines, "spawn");
    ASSERT_EQ(spawn.size(), 1u);
    ASSERT_EQ(spawn[0]["index"], 4);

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

// A player who never moves lives through the first seconds of every spawn point of every level:
// no seeker starts close enough to find it before it could have done anything.
class StillPlayer : public ::testing::TestWithParam<const char*> {};

TEST_P(StillPlayer, LivesThroughTheFirstSecondsOnEverySpawn) {
    const std::string level = GetParam();
    // The match takes the stored index modulo the number of points: past the last one it wraps.
    bool wrapped = false;
    for (int index = 0; !wrapped; ++index) {
        for (const char* seed : {"1", "2", "3"}) {
            test::TempDir dir;
            std::filesystem::create_directories(dir / "data");
            std::ofstream(dir / "data" / "prefs.json")
                << R"({"values":{"PlayerSpawnIndex":{"int":)" << index << R"(}},"version":1})";
            const auto trace = dir / "t.jsonl";
            auto run = test::RunHideout({"--headless", "--scene", level, "--seed", seed, "--dt", "0.05", "--seconds", "8",
                                         "--trace", trace.string(), "--data-dir", (dir / "data").string()});
            ASSERT_EQ(run.exitCode, 0) << run.output;
            const auto lines = ReadTrace(trace);
            const auto spawn = test::EventsNamed(lines, "spawn");
            ASSERT_EQ(spawn.size(), 1u);
            if (spawn[0]["index"] != index) {
                wrapped = true;
                break;
            }
            EXPECT_TRUE(test::EventsNamed(lines, "player_died").empty()) << level << " spawn " << index << " seed " << seed;
            EXPECT_TRUE(test::EventsNamed(lines, "shot").empty()) << level << " spawn " << index << " seed " << seed;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, StillPlayer, ::testing::Values("House", "Garden", "Warehouse"));

// A player that strikes a pose and stands still in House is never moved by the seeker searching
// round it: standing still in a pose, the hide score is the plain sum of its parts (moving would
// halve it) until the match ends or the player is shot, and a shot player dies where it spawned.
class PosingPlayer : public ::testing::TestWithParam<int> {};

TEST_P(PosingPlayer, IsNeverMovedBySeekers) {
    test::TempDir dir;
    const auto script = dir / "pose.jsonl";
    std::ofstream(script) << R"({"t":0.3,"tap":"PoseButton"}
{"t":0.6,"tap":"Pose1Button"}
)";
    // Spawn point 5, where the seeker comes looking within the minute at each of these seeds.
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"values":{"PlayerSpawnIndex":{"int":5}},"version":1})";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "House", "--seed", std::to_string(GetParam()), "--seconds", "60",
                                 "--input", script.string(), "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const auto spawn = test::EventsNamed(lines, "spawn");
    ASSERT_EQ(spawn.size(), 1u);

    bool posed = false, seekerCame = false;
    int scores = 0;
    for (const auto& e : lines) {
        const std::string ev = e.value("ev", "");
        if (ev == "pose" && e.value("on", false)) posed = true;
        if (ev == "seeker_state" && (e["to"] == "Alerted" || e["to"] == "Searching")) seekerCame = true;
        if (ev == "player_died") {
            EXPECT_NEAR(e["position"][0].get<double>(), spawn[0]["player"][0].get<double>(), 0.01);
            EXPECT_NEAR(e["position"][2].get<double>(), spawn[0]["player"][2].get<double>(), 0.01);
            break;
        }
        if (!posed || ev != "hide_score") continue;
        double sum = 0;
        for (const char* part : {"pose", "paint", "env", "enemy", "placement"}) sum += e[part].get<double>();
        EXPECT_NEAR(e["total"].get<double>(), std::min(sum, 1.0), 0.002) << "moved at t = " << e["t"];
        ++scores;
    }
    EXPECT_TRUE(posed);
    EXPECT_TRUE(seekerCame); // the seeker did come looking
    EXPECT_GT(scores, 5);
}

INSTANTIATE_TEST_SUITE_P(EightSeeds, PosingPlayer, ::testing::Range(1, 9));

} // namespace
} // namespace hideout
