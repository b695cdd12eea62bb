#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RunHideout.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A match played in the window (offscreen, driven by a script: joystick, keys, a camera drag, taps
// on the interface, the gamepad stick, the pause menu) is recorded, and the recording replayed
// headless gives the same trace, line for line. The window runs by the wall clock: the pause menu is
// given a second to come up, for a loaded machine's slow frames.
TEST(RecordReplay, WindowRunReplaysHeadlessWithTheSameTrace) {
    test::TempDir dir;
    std::ofstream(dir / "play.jsonl") << R"({"t":0.3,"joystick":[0,1],"for":0.8}
{"t":0.6,"key":"LeftShift","for":0.5}
{"t":1.2,"tap":"JumpButton"}
{"t":1.5,"drag":[[900,400],[1000,380]],"for":0.3}
{"t":2.0,"key":"1"}
{"t":2.2,"pad":"LeftX","value":0.8}
{"t":2.5,"pad":"LeftX","value":0}
{"t":2.8,"tap":"PauseButton"}
{"t":4.0,"tap":"ResumeButton"}
{"t":4.4,"quit":true}
)";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto window = test::RunHideout({"--scene", "House", "--seed", "5", "--input", (dir / "play.jsonl").string(), "--record",
                                          (dir / "rec.jsonl").string(), "--trace", (dir / "window.jsonl").string(), "--data-dir",
                                          (dir / "data1").string()});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(window.exitCode, 0) << window.output;

    const ScriptParseResult recording = ParseInputScriptFile(dir / "rec.jsonl");
    ASSERT_TRUE(recording.ok()) << recording.error;
    ASSERT_TRUE(recording.recording);
    EXPECT_EQ(recording.recording->seed, 5u);
    EXPECT_EQ(recording.recording->scene, "House");
    // A loaded machine draws few window frames in the run's 4.4 s; a recording has them one by one.
    EXPECT_GT(recording.frameSteps.size(), 1u);

    // A fresh data folder, as the window run had.
    const auto replay = test::RunHideout({"--headless", "--input", (dir / "rec.jsonl").string(), "--trace",
                                          (dir / "replay.jsonl").string(), "--data-dir", (dir / "data2").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;

    const std::string windowTrace = ReadFile(dir / "window.jsonl");
    EXPECT_EQ(ReadFile(dir / "replay.jsonl"), windowTrace);
    // The run did what the script asked, so the equality means something.
    const auto lines = ReadTrace(dir / "window.jsonl");
    EXPECT_FALSE(test::EventsNamed(lines, "pose").empty()) << windowTrace;
    EXPECT_FALSE(test::EventsNamed(lines, "camera_orbit").empty()) << windowTrace;
    EXPECT_FALSE(test::EventsNamed(lines, "panel_shown").empty()) << windowTrace;
}

// A --fast window run takes the same fixed steps as a headless one, drawing only some of them: the
// same script and seed give the same trace, line for line, with the window's screenshot taken.
TEST(RecordReplay, FastWindowRunTracesAsHeadless) {
    test::TempDir dir;
    std::ofstream(dir / "play.jsonl") << R"({"t":0.3,"joystick":[0,1],"for":0.8}
{"t":1.2,"tap":"JumpButton"}
{"t":2.0,"key":"1"}
{"t":2.5,"quit":true}
)";
    const std::vector<std::string> common = {"--scene", "House", "--seed", "9", "--input", (dir / "play.jsonl").string()};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), common.begin(), common.end());
        return extra;
    };
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto window =
        test::RunHideout(with({"--fast", "--trace", (dir / "fast.jsonl").string(), "--data-dir", (dir / "data1").string(),
                               "--screenshot", (dir / "fast.png").string(), "--at", "1.5"}));
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(window.exitCode, 0) << window.output;
    const auto headless = test::RunHideout(
        with({"--headless", "--trace", (dir / "headless.jsonl").string(), "--data-dir", (dir / "data2").string()}));
    ASSERT_EQ(headless.exitCode, 0) << headless.output;

    const std::string fastTrace = ReadFile(dir / "fast.jsonl");
    EXPECT_EQ(ReadFile(dir / "headless.jsonl"), fastTrace);
    EXPECT_FALSE(test::EventsNamed(ReadTrace(dir / "fast.jsonl"), "pose").empty()) << fastTrace;
    EXPECT_GT(std::filesystem::file_size(dir / "fast.png"), 1000u);
}

// A recording fixes the scene, the seed and the size; a replay of it runs exactly its frames.
TEST(RecordReplay, HeadlessRecordingReplaysItsFramesAndEnd) {
    test::TempDir dir;
    std::ofstream(dir / "play.jsonl") << "{\"t\":0.2,\"key\":\"W\",\"for\":0.3}\n{\"t\":0.5,\"pad\":\"A\"}\n";
    const auto first = test::RunHideout({"--headless", "--scene", "Garden", "--seed", "9", "--frames", "50", "--dt", "0.02",
                                         "--input", (dir / "play.jsonl").string(), "--record", (dir / "rec.jsonl").string(),
                                         "--trace", (dir / "a.jsonl").string(), "--data-dir", (dir / "d1").string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto again = test::RunHideout({"--headless", "--input", (dir / "rec.jsonl").string(), "--trace",
                                         (dir / "b.jsonl").string(), "--data-dir", (dir / "d2").string()});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const auto a = ReadTrace(dir / "a.jsonl");
    const auto b = ReadTrace(dir / "b.jsonl");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The replay ends where the run did, and says why the run ended.
    EXPECT_EQ(b.back()["frame"], 50);
    EXPECT_EQ(b.back()["reason"], "frames");

    const auto clash =
        test::RunHideout({"--headless", "--input", (dir / "rec.jsonl").string(), "--record", (dir / "." / "rec.jsonl").string()});
    EXPECT_EQ(clash.exitCode, 2);
    EXPECT_NE(clash.output.find("overwrite"), std::string::npos) << clash.output;
}

} // namespace
} // namespace hideout
