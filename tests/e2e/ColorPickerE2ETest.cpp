/*
 * Drives paint mode's colour picker through scripted headless runs and judges each by its exit
 * code and trace. The persistence test runs the game twice over one data folder: the first script
 * sets a colour, a mode and a swatch, while the second only opens paint mode and quits, so what
 * its trace reports as restored has to come from that folder. The other test feeds in a malformed
 * script line and expects the run to be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// The first `picker_restored` event of a part.
nlohmann::json Restored(const std::vector<nlohmann::json>& trace, const std::string& part) {
    for (const auto& e : test::EventsNamed(trace, "picker_restored"))
        if (e["part"] == part) return e;
    // Null when the part has no event. Callers holding the result as const must check is_null()
    // before indexing it, because a const lookup of a missing key is undefined in nlohmann::json.
    return {};
}

// Paint mode: a typed hexadecimal colour, the HSV mode and a saved swatch outlive the run.
TEST(ColorPickerE2E, TypedColourSwatchAndModeComeBackInTheNextRun) {
    test::TempDir dir;
    const auto data = (dir / "data").string();
    const auto first = dir / "first.jsonl";
    std::ofstream(first) << R"({"t":1.0,"tap":"PaintButton"}
{"t":1.6,"tap":"SwatchesButton"}
{"t":1.8,"tap":"HexadecimalInput"}
{"t":2.0,"text":"ff8800"}
{"t":2.2,"tap":"ColorModeDropdown"}
{"t":2.5,"tap":"Item 2: HSV"}
{"t":2.8,"tap":"SwatchAdder"}
{"t":3.2,"quit":true}
)";
    const auto trace1 = dir / "t1.jsonl";
    auto run = test::RunHideout({"--headless", "--scene", "Garden", "--seed", "3", "--input", first.string(), "--trace",
                                 trace1.string(), "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = ReadTrace(trace1);
    // The folder starts out empty, so nothing may be found yet; this rules out a default being
    // mistaken for a restored value later.
    EXPECT_EQ(Restored(lines, "mode")["found"], false);
    EXPECT_EQ(Restored(lines, "swatches")["found"], false);

    const auto second = dir / "second.jsonl";
    std::ofstream(second) << R"({"t":1.0,"tap":"PaintButton"}
{"t":2.0,"quit":true}
)";
    const auto trace2 = dir / "t2.jsonl";
    run = test::RunHideout({"--headless", "--scene", "Garden", "--seed", "3", "--input", second.string(), "--trace",
                            trace2.string(), "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    lines = ReadTrace(trace2);
    const auto picker = Restored(lines, "picker");
    ASSERT_FALSE(picker.is_null());
    EXPECT_EQ(picker["found"], true);
    // The typed "ff8800" comes back in upper case with an opaque alpha of FF appended.
    EXPECT_EQ(picker["color"], "FF8800FF");
    const auto mode = Restored(lines, "mode");
    ASSERT_FALSE(mode.is_null());
    EXPECT_EQ(mode["found"], true);
    EXPECT_EQ(mode["mode"], "HSV");
    const auto swatches = Restored(lines, "swatches");
    ASSERT_FALSE(swatches.is_null());
    EXPECT_EQ(swatches["found"], true);
    EXPECT_EQ(swatches["shown"], true);
    EXPECT_EQ(swatches["colors"], nlohmann::json::array({"FF8800FF"}));
}

// A script can type only text that a field takes; a bad text line stops the run before it starts.
TEST(ColorPickerE2E, ScriptTextMustBeAString) {
    test::TempDir dir;
    const auto script = dir / "bad.jsonl";
    std::ofstream(script) << R"({"t":1.0,"text":42})"
                          << "\n";
    auto run = test::RunHideout({"--headless", "--scene", "Garden", "--input", script.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("\"text\" must be a text"), std::string::npos) << run.output;
}

} // namespace
} // namespace hideout
