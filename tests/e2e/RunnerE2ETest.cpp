#include <gtest/gtest.h>

#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

TEST(Runner, HelpAndSceneListExitZero) {
    auto help = test::RunHideout({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    auto list = test::RunHideout({"--list-scenes"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.output.rfind("0 Splash\n", 0), 0u) << list.output;
}

TEST(Runner, HeadlessRunTracesTheSceneAndTheQuit) {
    test::TempDir dir;
    const auto trace = dir / "t.jsonl";
    auto run =
        test::RunHideout({"--headless", "--frames", "600", "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = ReadTrace(trace);
    auto loaded = test::EventsNamed(lines, "scene_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["scene"], "Splash");
    EXPECT_EQ(loaded[0]["index"], 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["ev"], "quit");
    EXPECT_EQ(lines.back()["frame"], 600);
}

TEST(Runner, BadInputIsRefusedBeforeTheFirstFrame) {
    test::TempDir dir;
    const auto script = dir / "bad.jsonl";
    std::ofstream(script) << "{\"t\":1,\"key\":\"L\"}\n{\"t\":2,\"joystik\":[0,1]}\n";
    const auto trace = dir / "t.jsonl";
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--headless", "--input", script.string(), "--trace", trace.string()}, "bad.jsonl:2:"},
        {{"--headless", "--scene", "Nowhere"}, "unknown scene 'Nowhere'"},
        {{"--headless", "--frames", "10", "--seconds", "1"}, "--seconds"},
        {{"--bogus"}, "--bogus"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(trace);
        auto run = test::RunHideout(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.expected;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_TRUE(ReadTrace(trace).empty()) << c.expected;
    }
}

TEST(Runner, ATapOnAMissingWidgetFailsTheRun) {
    test::TempDir dir;
    const auto script = dir / "tap.jsonl";
    std::ofstream(script) << "{\"t\":0.5,\"tap\":\"NoSuchButton\"}\n";
    auto run = test::RunHideout({"--headless", "--input", script.string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("NoSuchButton"), std::string::npos) << run.output;
}

} // namespace
} // namespace hideout
