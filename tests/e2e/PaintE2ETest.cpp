#include <gtest/gtest.h>

#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// Paint mode through its button: a pick on the square, one with the eyedropper, then a stroke.
TEST(PaintE2E, PickedColoursShowInTheHideScore) {
    test::TempDir dir;
    const auto script = dir / "paint.jsonl";
    std::ofstream(script) << R"({"t":1.0,"tap":"PaintButton"}
{"t":2.5,"tap":"SVDrawer"}
{"t":3.0,"tap":"EyedropperButton"}
{"t":3.5,"touch":"down","x":200,"y":150}
{"t":3.6,"touch":"up","x":200,"y":150}
{"t":4.0,"tap":"EyedropperButton"}
{"t":4.5,"drag":[[560,330],[700,420]],"for":0.8}
)";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Garden", "--seed", "1", "--seconds", "5.5", "--input", script.string(),
                                 "--trace", trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = ReadTrace(trace);
    auto modes = test::EventsNamed(lines, "mode_change");
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back()["mode"], "CharPaint");
    auto scores = test::EventsNamed(lines, "hide_score");
    ASSERT_FALSE(scores.empty());
    // At least two counted colours (the eyedropper takes one sample a frame while the finger is
    // down): paint score 0.7 or more, times the weight 0.18.
    EXPECT_GE(scores.back()["paint"].get<double>(), 0.7 * 0.18 - 1e-4);
    // The picker's state was saved in its reference folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "ColorPicker" / "5049434b455200014d41544348000001"));
}

} // namespace
} // namespace hideout
