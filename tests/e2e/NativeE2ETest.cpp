#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/LocalServer.h"
#include "support/MediaSamples.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

size_t IndexOf(const std::vector<nlohmann::json>& lines, const std::string& ev, const std::string& key = {},
               const std::string& value = {}, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i]["ev"] == ev && (key.empty() || lines[i].value(key, "") == value)) return i;
    return lines.size();
}

// A cold start with the configuration and a one-app promotion catalogue on loopback and the
// simulated networks filling: once the configuration is in, the splash asks for its native as soon
// as its network has started and leaves it up over the splash's loading screen; the next loading
// screen (Play) shows it again with the in-house loading native on its right. Long frames keep the screenshot's drawing short.
TEST(NativeE2E, TheSplashNativeFollowsTheConfigurationAndTheLoadingScreenShowsBothNatives) {
    test::LocalServer server;
    server.Answer("/ads.json", 200, R"({"Android": [{"ad_provider": "123", "ad_miss_count": "1"}]})");
    server.http().Get("/apps.json", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"AppsList-Android": [{"StoreID": "5823233598373440563", "AppTitle": "Rooftop Runner", "IconUrl": ")" +
                            server.Url("/red.png") + R"(", "Id": "com.maker.rooftop"}]})",
                        "application/json");
    });
    const std::string png = test::MediaSamples::Png(0.85f, 0.2f, 0.2f, 64, 64);
    server.http().Get("/red.png", [png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    server.Start();
    test::TempDir dir;
    const auto services = dir / "services.json";
    std::ofstream(services) << R"({"jsonLink": ")" << server.Url("/ads.json") << R"(", "crossPromoDescriptorUrl": ")"
                            << server.Url("/apps.json") << R"("})";
    const auto script = dir / "play.jsonl";
    std::ofstream(script) << "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n"
                             "{\"t\":14.0,\"tap\":\"PlayButton\"}\n";
    const auto trace = dir / "t.jsonl";
    const auto shot = std::filesystem::path(HIDEOUT_ARTIFACT_DIR) / "loading_natives.png";
    std::filesystem::create_directories(shot.parent_path());
    auto run = test::RunHideout({"--headless",   "--wait-network",
                                 "--seed",       "21",
                                 "--dt",         "0.05",
                                 "--seconds",    "19.5",
                                 "--services",   services.string(),
                                 "--input",      script.string(),
                                 "--trace",      trace.string(),
                                 "--data-dir",   (dir / "data").string(),
                                 "--screenshot", shot.string(),
                                 "--at",         "19.0"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);

    const size_t config = IndexOf(lines, "ads_config");
    ASSERT_LT(config, lines.size());
    EXPECT_EQ(lines[config]["source"], "remote");
    const size_t asked = IndexOf(lines, "splash_native", "what", "shown");
    ASSERT_LT(asked, lines.size());
    EXPECT_GT(asked, config) << "after the configuration notice";
    EXPECT_EQ(IndexOf(lines, "splash_native", "what", "shown", asked + 1), lines.size()) << "once a run";

    // The splash's own loading screen: the native loads once its network has started and the task
    // leaves it up there, before the menu comes.
    const size_t menu = IndexOf(lines, "scene_loaded", "scene", "MainMenu");
    ASSERT_LT(menu, lines.size());
    const size_t native = IndexOf(lines, "ad_load", "kind", "native", asked);
    ASSERT_LT(native, menu);
    EXPECT_EQ(lines[native]["ok"], true);
    const size_t left = IndexOf(lines, "splash_native", "what", "left", asked);
    ASSERT_LT(left, menu);
    EXPECT_EQ(lines[left]["why"], "loading_panel");
    // The Play loading screen opens both slots again: the loaded network native and the in-house one.
    const size_t play = IndexOf(lines, "loading", "path", "held", menu);
    ASSERT_LT(play, lines.size());
    EXPECT_LT(IndexOf(lines, "native_placement", "placement", "LoadingLeftNative", play), lines.size());
    const size_t right = IndexOf(lines, "native_placement", "placement", "LoadingRightNative", play);
    ASSERT_LT(right, lines.size());
    EXPECT_EQ(lines[right]["what"], "enabled");
    EXPECT_EQ(lines.back()["ev"], "quit") << "the loading screen closing at the teardown is not traced";
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::cout << "loading screen with both natives: " << shot.string() << std::endl;
}

} // namespace
} // namespace hideout
