#include <gtest/gtest.h>

#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

bool HasScreen(const std::vector<nlohmann::json>& trace, const std::string& screen) {
    for (const auto& e : test::EventsNamed(trace, "analytics"))
        if (e.value("screen", "") == screen) return true;
    return false;
}

// The menus with a gamepad alone: Y opens the settings, the D-pad reaches the music slider and
// steps it, B closes the panel (keeping the new volume), A presses Play.
TEST(GamepadMenus, SettingsAndPlayWithThePadAlone) {
    test::TempDir dir;
    std::ofstream(dir / "pad.jsonl") << R"({"t":0.1,"gamepad":"connected"}
{"t":0.5,"pad":"Y"}
{"t":1.0,"pad":"DPadDown"}
{"t":1.2,"pad":"DPadLeft"}
{"t":1.4,"pad":"DPadLeft"}
{"t":1.8,"pad":"B"}
{"t":2.2,"pad":"A"}
)";
    const auto trace = dir / "trace.jsonl";
    const auto run = test::RunHideout({"--headless", "--scene", "MainMenu", "--input", (dir / "pad.jsonl").string(), "--trace",
                                       trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    EXPECT_TRUE(HasScreen(lines, "MainMenu_SettingsBtn"));
    EXPECT_TRUE(HasScreen(lines, "MainMenu_PlayBtn"));
    const auto loading = test::EventsNamed(lines, "loading");
    ASSERT_EQ(loading.size(), 1u);
    EXPECT_EQ(loading[0]["path"], "held");
    std::ifstream prefs(dir / "data" / "prefs.json");
    const auto stored = nlohmann::json::parse(prefs, nullptr, false);
    // The first press on the D-pad focuses the close button at the top; left from there is the
    // music slider, and left again steps it down a tenth.
    EXPECT_EQ(stored["values"]["Volume"]["float"], 90.0) << stored.dump();
}

} // namespace
} // namespace hideout
