#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunHideout.h"
#include "platform/core/DataFolder.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

std::vector<std::string> Whats(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.value("what", ""));
    return out;
}

// The Warehouse's fourth spawn point faces -z, 2.9 m from the wall at x = 9.9: in placement mode a
// drag to the left (towards +x) runs the character into it, where it snaps; the rest of the drag
// slides it along the wall; Escape lets go.
TEST(PlacementE2E, DragSnapsTheCharacterToAWall) {
    test::TempDir dir;
    const auto data = dir / "data";
    DataFolder::SetOverride(data);
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("PlayerSpawnIndex", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ResetForTests();
    DataFolder::SetOverride(std::nullopt);

    const auto script = dir / "placement.jsonl";
    std::ofstream(script) << R"({"t":0.4,"key":"L"}
{"t":1.0,"drag":[[900,400],[200,400]],"for":0.8}
{"t":2.6,"key":"Escape"}
)";
    const auto trace = dir / "t.jsonl";
    const auto shot = dir / "placement_snap.png";
    auto run = test::RunHideout({"--headless", "--scene", "Warehouse", "--seconds", "2.8", "--input", script.string(), "--trace",
                                 trace.string(), "--data-dir", data.string(), "--screenshot", shot.string(), "--at", "2.4"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = ReadTrace(trace);

    auto spawn = test::EventsNamed(lines, "spawn");
    ASSERT_EQ(spawn.size(), 1u);
    ASSERT_EQ(spawn[0]["index"], 3);
    auto modes = test::EventsNamed(lines, "mode_change");
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]["mode"], "CharPlacement");

    auto placement = test::EventsNamed(lines, "placement");
    ASSERT_EQ(Whats(placement), (std::vector<std::string>{"drag_start", "snap", "drag_end", "unsnap"}));
    EXPECT_LT(placement[0]["t"].get<double>(), placement[1]["t"].get<double>());
    const auto& snap = placement[1];
    EXPECT_FALSE(snap.value("wall", "").empty());
    // 0.05 m in front of the wall face at x = 9.9, facing it.
    EXPECT_NEAR(snap["position"][0].get<double>(), 9.85, 1e-3);
    EXPECT_NEAR(snap["position"][2].get<double>(), 11.5, 1e-3);
    EXPECT_NEAR(snap["normal"][0].get<double>(), -1.0, 1e-3);
    const auto& end = placement[2]["position"];
    EXPECT_NEAR(end[0].get<double>(), 9.85, 1e-3); // still on the wall
    EXPECT_GT(end[2].get<double>(), 11.5);         // slid along it
    EXPECT_GT(placement[3]["t"].get<double>(), 2.5);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
} // namespace hideout
