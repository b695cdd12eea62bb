/*
 * Runs the built game from its command line and checks what a caller can see: the exit code, the
 * printed message and the trace file. The codes tested are 0 for a good run, 2 for arguments or
 * scripts refused up front, and 1 for a run that fails on its way. Each test writes its scripts,
 * levels and traces into a temporary folder and starts the game as a separate process, so nothing
 * is shared in memory. The level tests also point HIDEOUT_SOURCE_DIR at a changed copy of the
 * assets, which the child inherits through the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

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
    // Comparing rfind from position 0 with 0 is a prefix test: the list must begin with Splash at
    // index 0, whatever follows.
    EXPECT_EQ(list.output.rfind("0 Splash\n", 0), 0u) << list.output;
}

TEST(Runner, HeadlessRunTracesTheSceneAndTheQuit) {
    test::TempDir dir;
    const auto trace = dir / "t.jsonl";
    // No --scene is given, so the run begins at scene 0. The data folder inside the temporary one
    // keeps preferences saved by other runs out of this one.
    auto run =
        test::RunHideout({"--headless", "--frames", "600", "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = ReadTrace(trace);
    auto loaded = test::EventsNamed(lines, "scene_loaded");
    // Exactly one load: 600 frames are not enough to leave the splash.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["scene"], "Splash");
    EXPECT_EQ(loaded[0]["index"], 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["ev"], "quit");
    EXPECT_EQ(lines.back()["frame"], 600);
}

// A script's pause and focus reach the game as the window's and the page's do, traced in order.
TEST(Runner, ScriptedPauseAndFocusAreTraced) {
    test::TempDir dir;
    std::ofstream(dir / "app.jsonl") << R"({"t":0.5,"focus":false}
{"t":0.6,"pause":true}
{"t":1.0,"pause":false}
{"t":1.1,"focus":true}
)";
    const auto trace = dir / "t.jsonl";
    // With neither --frames nor --seconds, the script decides how long the run lasts.
    auto run = test::RunHideout({"--headless", "--scene", "House", "--seed", "3", "--input", (dir / "app.jsonl").string(),
                                 "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Both kinds of event go into one list, so the comparison checks their order against each
    // other and not just within each kind.
    std::vector<std::string> seen;
    for (const auto& line : ReadTrace(trace)) {
        const std::string ev = line.value("ev", "");
        if (ev == "app_pause") seen.push_back(std::string("pause ") + (line["paused"].get<bool>() ? "on" : "off"));
        if (ev == "app_focus") seen.push_back(std::string("focus ") + (line["focused"].get<bool>() ? "on" : "off"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"focus off", "pause on", "pause off", "focus on"}));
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
    // One case for each way to be refused: a bad script line, an unknown scene, two run lengths
    // that exclude each other, and an unknown option. The expected text is the part that tells the
    // user which one it was.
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
        // An absent file reads as an empty trace, which is what the cases without --trace rely on.
        EXPECT_TRUE(ReadTrace(trace).empty()) << c.expected;
    }
}

// Lengths the runner cannot count used to give a run of 0 frames that passed, or one that never
// ended; each is refused before the first frame, naming the option or the script line.
TEST(Runner, RunLengthsBeyondTheClockAreRefused) {
    test::TempDir dir;
    const auto script = dir / "long.jsonl";
    std::ofstream(script) << "{\"t\":1,\"tap\":\"A\"}\n{\"t\":1e15,\"quit\":true}\n";
    const auto shortScript = dir / "short.jsonl";
    std::ofstream(shortScript) << "{\"t\":10,\"quit\":true}\n";
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The limits meet from both sides: too many seconds, or too small a step. In the last case the
    // script's 10 s are harmless alone, but at 1e-15 s a frame they make 1e16 frames, over the
    // 1e15 that the second case names.
    const Case cases[] = {
        {{"--headless", "--seconds", "1.5e17"}, "--seconds"},
        {{"--headless", "--dt", "1e-300"}, "--dt 1e-300 needs more than 1e15 frames"},
        {{"--headless", "--input", script.string()}, "long.jsonl:2: \"t\" must be at most 1e9 seconds"},
        {{"--headless", "--input", shortScript.string(), "--dt", "1e-15"}, "the input script's length at --dt 1e-15"},
    };
    for (const auto& c : cases) {
        auto run = test::RunHideout(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.expected << ": " << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// /dev/null exists and opens without error, so a check that the file can be opened would let it
// through as an empty script.
TEST(Runner, AnInputScriptThatIsNoFileIsNamedForWhatItIs) {
    auto run = test::RunHideout({"--headless", "--input", "/dev/null"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("/dev/null: the input script must be a regular file"), std::string::npos) << run.output;
}

// A trace that cannot be written used to end the run with 0 and nothing written.
TEST(Runner, ATraceThatCannotBeWrittenFailsTheRun) {
    test::TempDir dir;
    // /dev/full opens normally and fails each write with ENOSPC, so the error can only be noticed
    // when the trace is written or flushed. The code is 1 and not 2 because the arguments
    // themselves are valid.
    auto run = test::RunHideout({"--headless", "--frames", "30", "--trace", "/dev/full", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the trace /dev/full: No space left on device"), std::string::npos) << run.output;
}

// Every output refuses a folder that is not there, and creates none: the screenshot used to
// make its folder, even at the root.
TEST(Runner, OutputsIntoAMissingFolderFailTheRunAndCreateNothing) {
    test::TempDir dir;
    const auto missing = dir / "missing";
    const struct {
        const char* flag;
        const char* file;
        const char* expected;
    } cases[] = {
        {"--trace", "t.jsonl", "cannot write the trace "},
        {"--record", "r.jsonl", "cannot write the recording "},
        {"--screenshot", "s.png", "cannot write the screenshot "},
    };
    for (const auto& c : cases) {
        // Two levels are missing, so code that made parent folders would leave `missing` behind,
        // which the last check of the loop looks for. That check also keeps the next case honest,
        // as all three share the folder.
        const auto file = missing / "deeper" / c.file;
        auto run = test::RunHideout({"--headless", "--frames", "3", c.flag, file.string(), "--data-dir", (dir / "data").string()});
        EXPECT_NE(run.exitCode, 0) << c.flag;
        EXPECT_NE(run.output.find(c.expected + file.string() + ": No such file or directory"), std::string::npos)
            << c.flag << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(missing)) << c.flag;
    }
}

// The demo that scripts/play runs without a display, told as a few sentences in order.
TEST(Runner, TheDemoTraceReadsAsAShortAccount) {
    test::TempDir dir;
    const char* env = std::getenv("HIDEOUT_SOURCE_DIR");
    // Without the variable the test has to be started from the source root, or the demo script is
    // not found.
    const std::filesystem::path source = env ? std::filesystem::path(env) : std::filesystem::current_path();
    const auto trace = dir / "demo.jsonl";
    auto run = test::RunHideout({"--headless", "--seed", "1", "--input", (source / "assets" / "demo" / "demo.jsonl").string(),
                                 "--seconds", "34", "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A second program turns the trace into sentences; its output, not the trace, is checked from
    // here on.
    auto told = test::RunProgram(HIDEOUT_ACCOUNT_BINARY, {trace.string()});
    ASSERT_EQ(told.exitCode, 0) << told.output;
    // Each search starts where the last part was found, so the parts must come in this order, with
    // any other text allowed between them.
    size_t at = 0;
    for (const char* part : {"entered the splash screen", "entered the main menu", "entered the level",
                             "the player starts on spawn point 0", "the opening flyover plays",
                             "the player skipped the flyover", "the player has control",
                             "the hider strikes a hide pose", "placement mode", "the run ended (seconds)"}) {
        const size_t found = told.output.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << told.output;
        at = found;
    }
    EXPECT_EQ(told.output.find("{"), std::string::npos) << told.output; // no raw trace lines
}

// Read afresh at each call, so the answer changes while RunLevel has the variable pointing at its
// copy.
std::filesystem::path SourceDir() {
    const char* env = std::getenv("HIDEOUT_SOURCE_DIR");
    return env ? std::filesystem::path(env) : std::filesystem::current_path();
}

nlohmann::json ShippedLevel(const std::string& name) {
    // A missing or malformed level makes parse throw, which fails the test here instead of passing
    // an empty level on.
    return nlohmann::json::parse(std::ifstream(SourceDir() / "assets" / "levels" / (name + ".json")));
}

// Runs the level scene `name` of this text headless for 30 frames, from a copy of the assets in
// `dir` that holds it; the trace goes to dir/t.jsonl.
test::RunResult RunLevel(const test::TempDir& dir, const std::string& name, const nlohmann::json& level) {
    // Taken before the variable is changed below, since SourceDir reads that same variable.
    const std::filesystem::path source = SourceDir();
    std::filesystem::create_directories(dir / "assets" / "levels");
    // Only `levels` is a real folder, so the changed level never lands among the shipped ones; the
    // other assets are links. Making a link that exists throws, so each TempDir serves one call.
    for (const char* folder : {"sounds", "demo", "config"})
        std::filesystem::create_directory_symlink(source / "assets" / folder, dir / "assets" / folder);
    std::ofstream(dir / "assets" / "levels" / (name + ".json")) << level.dump();
    ::setenv("HIDEOUT_SOURCE_DIR", dir.path().c_str(), 1);
    auto run = test::RunHideout({"--headless", "--scene", name, "--frames", "30", "--trace", (dir / "t.jsonl").string(),
                                 "--data-dir", (dir / "data").string()});
    ::setenv("HIDEOUT_SOURCE_DIR", source.c_str(), 1);
    // The variable stays set even if it was unset before; it then holds the working directory, so
    // SourceDir still gives the same answer.
    return run;
}

// A level the loader refuses used to run an empty scene and exit 0.
TEST(Runner, ARefusedLevelFailsAHeadlessRunNamingFileAndField) {
    test::TempDir dir;
    nlohmann::json level = ShippedLevel("Garden");
    // One bad number in an otherwise shipped level: the third prop's x size. The message must give
    // exactly that path, props[2].size[0].
    level["props"][2]["size"][0] = -1;
    auto run = RunLevel(dir, "Broken", level);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("scene Broken could not be built: assets/levels/Broken.json: props[2].size[0]: must be > 0"),
              std::string::npos)
        << run.output;
    // The trace is still written when the scene fails, with scene_failed in place of scene_loaded.
    const auto failed = test::EventsNamed(ReadTrace(dir / "t.jsonl"), "scene_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["scene"], "Broken");
    EXPECT_TRUE(test::EventsNamed(ReadTrace(dir / "t.jsonl"), "scene_loaded").empty());
}

// A level whose nav mesh cannot be baked used to run with seekers that never moved and exit 0.
TEST(Runner, ALevelWhoseNavMeshCannotBeBakedFailsAHeadlessRun) {
    test::TempDir dir;
    // A slab lower than a seeker over the whole floor of a shipped level.
    nlohmann::json level = ShippedLevel("Garden");
    // The floor's size has two numbers and a box's has three, so the floor's second goes into z: a
    // floor of 20 by 30 gets a slab of {20, 1, 30}. Each field is valid by itself, so the level
    // gets past the field checks and fails only at the bake.
    level["props"].push_back({{"kind", "box"},
                              {"position", {0, 0, 0}},
                              {"size", {level["floor"]["size"][0], 1, level["floor"]["size"][1]}},
                              {"color", {0.5, 0.5, 0.5}},
                              {"layer", "Default"}});
    auto run = RunLevel(dir, "Covered", level);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("scene Covered could not be built: assets/levels/Covered.json: the navigation mesh cannot be baked: "
                              "nothing walkable"),
              std::string::npos)
        << run.output;
    const auto failed = test::EventsNamed(ReadTrace(dir / "t.jsonl"), "scene_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["scene"], "Covered");
    EXPECT_TRUE(test::EventsNamed(ReadTrace(dir / "t.jsonl"), "scene_loaded").empty());
}

TEST(Runner, ATapOnAMissingWidgetFailsTheRun) {
    test::TempDir dir;
    const auto script = dir / "tap.jsonl";
    std::ofstream(script) << "{\"t\":0.5,\"tap\":\"NoSuchButton\"}\n";
    auto run = test::RunHideout({"--headless", "--input", script.string(), "--data-dir", (dir / "data").string()});
    // The script is well formed, so it is not refused up front with 2; the name can only be looked
    // up once the tap is due, at 0.5 s.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("NoSuchButton"), std::string::npos) << run.output;
}

} // namespace
} // namespace hideout
