#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A first start from the splash to a lost match, offline on the shipped settings. Seed 5 draws the
// Warehouse, where a player standing in the open is found.
TEST(AnalyticsE2E, AColdStartToALostMatchLeavesThePackagesFilesInTheDataFolder) {
    test::TempDir dir;
    const auto script = dir / "lost.jsonl";
    std::ofstream(script) << "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n"
                             "{\"t\":14.0,\"tap\":\"PlayButton\"}\n"
                             "{\"t\":20.5,\"tap\":\"ContinueButton\"}\n";
    const auto trace = dir / "t.jsonl";
    const auto data = dir / "data";
    auto run = test::RunHideout({"--headless", "--seed", "5", "--dt", "0.05", "--seconds", "60", "--input", script.string(),
                                 "--trace", trace.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    ASSERT_EQ(test::EventsNamed(lines, "player_died").size(), 1u) << run.output;

    std::vector<std::string> screens;
    const auto firebase = JsonLines(data / "analytics" / "firebase.jsonl");
    for (const auto& l : firebase) screens.push_back(l["event"]);
    // The banner tutorial starts a few seconds after the menu came, on a first start.
    const std::vector<std::string> expected = {
        "set_log_level", "app_started",  "MainMenu", "MainMenu_PlayBtn", "Hide_Banner_Tutorial_Started",
        "Gameplay",      "Gameplay_Fail"};
    EXPECT_EQ(screens, expected);
    // The package, and its crash reporting, starts when its check has passed, before the first
    // event it reports (the check runs on its own thread, so how soon depends on the machine).
    ASSERT_GE(firebase.size(), 3u);
    EXPECT_LT(firebase[1]["t"].get<double>(), firebase[2]["t"].get<double>());
    const auto attribution = JsonLines(data / "analytics" / "tenjin.jsonl");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["event"], "connect");

    // Offline: the region is unknown; the shipped settings name no connectivity address, so no
    // offline notice; no rating on a first start.
    const auto region = test::EventsNamed(lines, "region");
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0]["rule"], "unknown");
    int offline = 0, rating = 0;
    for (const auto& d : test::EventsNamed(lines, "dialog")) {
        offline += d["kind"] == "offline";
        rating += d["kind"] == "rating";
    }
    EXPECT_EQ(offline, 0);
    EXPECT_EQ(rating, 0);

    // The second start asks for the rating about 3 s in.
    const auto second = dir / "second.jsonl";
    auto again = test::RunHideout({"--headless", "--seconds", "5", "--trace", second.string(), "--data-dir", data.string()});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    std::vector<double> ratingAt;
    for (const auto& d : test::EventsNamed(ReadTrace(second), "dialog"))
        if (d["kind"] == "rating" && d["what"] == "shown") ratingAt.push_back(d["t"].get<double>());
    ASSERT_EQ(ratingAt.size(), 1u);
    EXPECT_NEAR(ratingAt[0], 3.0, 0.1);
}

} // namespace
} // namespace hideout
