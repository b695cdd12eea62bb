#include <gtest/gtest.h>

#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

double Time(const nlohmann::json& e) { return e["t"].get<double>(); }

// A first start on a fresh data folder, configured from a loopback server, every simulated network
// filling: the splash native comes after the configuration notice; the banner tutorial comes a few
// seconds after the main menu, a scripted tap on its hide button completes it, and only then do
// banners and their hide buttons appear (30 s later).
TEST(BannerHideRun, TheSplashNativeFollowsTheConfigurationAndBannersComeOnlyAfterTheTutorial) {
    test::LocalServer server;
    test::TempDir dir;
    server.Answer("/ads.json", 200, R"({"Android": [{"ad_provider": "123", "ad_provider_Banner": "admob"}]})");
    server.Start();
    std::ofstream(dir / "services.json") << R"({"jsonLink": ")" << server.Url("/ads.json") << R"("})";
    std::ofstream(dir / "adsim.json") << R"({"*": {"interstitial": {"fill": 1}, "banner": {"fill": 1}}})";
    std::ofstream(dir / "tap.jsonl") << "{\"t\":22.0,\"tap\":\"TutorialHideButton\"}\n";
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    const auto tracePath = dir / "trace.jsonl";
    const test::RunResult run =
        test::RunHideout({"--headless", "--wait-network", "--seed", "1", "--dt", "0.05", "--seconds", "56", "--services",
                          (dir / "services.json").string(), "--ad-sim", (dir / "adsim.json").string(), "--input",
                          (dir / "tap.jsonl").string(), "--trace", tracePath.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output; // a tap that finds nothing on screen fails the run
    const std::vector<nlohmann::json> trace = ReadTrace(tracePath);

    double menuAt = -1, shownAt = -1, completedAt = -1, returnedAt = -1, placedAt = -1, bannerLoadAt = -1;
    double configAt = -1, splashNativeAt = -1, nativeLoadAt = -1;
    for (const auto& e : trace) {
        const std::string ev = e.value("ev", "");
        if (ev == "ads_config" && configAt < 0) configAt = Time(e);
        if (ev == "splash_native" && e["what"] == "shown") splashNativeAt = Time(e);
        if (ev == "ad_load" && e["kind"] == "native" && e["ok"] == true && nativeLoadAt < 0) nativeLoadAt = Time(e);
        if (ev == "scene_loaded" && e["scene"] == "MainMenu" && menuAt < 0) menuAt = Time(e);
        if (ev == "ad_load" && e["kind"] == "banner" && bannerLoadAt < 0) bannerLoadAt = Time(e);
        if (ev != "banner_hide") continue;
        const std::string what = e["what"];
        if (what == "tutorial_shown") {
            shownAt = Time(e);
            EXPECT_EQ(e["banner"], "picture") << "no promotion catalogue offline";
        }
        if (what == "tutorial_completed") completedAt = Time(e);
        if (what == "banner_returned" && returnedAt < 0) returnedAt = Time(e);
        if (what == "button_placed" && placedAt < 0) {
            placedAt = Time(e);
            EXPECT_EQ(e["slot"], 0);
        }
    }
    ASSERT_GT(menuAt, 0);
    ASSERT_GE(configAt, 0);
    EXPECT_GE(splashNativeAt, configAt) << "the splash native is asked for after the configuration notice";
    EXPECT_GE(nativeLoadAt, splashNativeAt);
    EXPECT_LT(nativeLoadAt, menuAt) << "and is on screen during the splash";
    EXPECT_GE(shownAt, menuAt + 3.0 - 1e-6) << "the tutorial waits its delay after the first scene change";
    EXPECT_LT(shownAt, 22.0);
    EXPECT_NEAR(completedAt, 22.05, 0.06);
    EXPECT_NEAR(returnedAt, completedAt + 30.5, 0.11);
    ASSERT_GT(bannerLoadAt, 0) << "banners come once the tutorial is done";
    EXPECT_GT(bannerLoadAt, returnedAt - 1e-6);
    EXPECT_GE(placedAt, bannerLoadAt);
    // Every banner request before the tutorial was refused by it.
    for (const auto& e : trace) {
        if (e.value("ev", "") == "ad_decision" && e["kind"] == "banner" && Time(e) < completedAt) {
            EXPECT_EQ(e["gate"], "banner_tutorial") << e.dump();
        }
    }

    const nlohmann::json prefs = nlohmann::json::parse(std::ifstream(data / "prefs.json"), nullptr, false);
    EXPECT_EQ(prefs["values"]["BannerTutorial"]["int"], 1) << prefs.dump();
}

} // namespace
} // namespace hideout
