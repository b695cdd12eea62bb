#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// A lost match with the advertising layer configured from a loopback server (AdMob, then
// LevelPlay, then AppLovin MAX; a grace of one request, so the menu's Play is skipped): from the
// menu, Play, Continue, the opening flyover skipped, then the seeker shoots the player in the
// open from spawn point 4 in House, and the death panel asks the facade for its interstitial.
// --wait-network makes the configuration's answer arrive on the same frame on any machine.
struct AdSimRun : ::testing::Test {
    test::LocalServer server;
    test::TempDir dir;

    void SetUp() override {
        server.Answer("/ads.json", 200,
                      R"({"Android": [{"ad_provider": "123", "ad_provider_Banner": "admob", "ad_miss_count": "1"}]})");
        server.Start();
        std::ofstream(dir / "services.json") << R"({"jsonLink": ")" << server.Url("/ads.json") << R"("})";
        std::ofstream(dir / "play.jsonl") << "{\"t\":1.0,\"tap\":\"PlayButton\"}\n"
                                             "{\"t\":7.5,\"tap\":\"ContinueButton\"}\n"
                                             "{\"t\":8.5,\"tap\":\"SkipBigButton\"}\n";
    }

    struct Result {
        test::RunResult run;
        std::vector<nlohmann::json> trace;
    };
    Result Run(const std::string& name, const std::string& adSim, uint64_t seed = 1) {
        const auto data = dir / (name + "-data");
        std::filesystem::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"values":{"PlayerSpawnIndex":{"int":4}},"version":1})";
        std::ofstream(dir / (name + ".json")) << adSim;
        const auto trace = dir / (name + ".jsonl");
        Result r;
        r.run = test::RunHideout({"--headless", "--wait-network",
                                  "--scene",    "MainMenu",
                                  "--seed",     std::to_string(seed),
                                  "--dt",       "0.05",
                                  "--seconds",  "28",
                                  "--services", (dir / "services.json").string(),
                                  "--ad-sim",   (dir / (name + ".json")).string(),
                                  "--input",    (dir / "play.jsonl").string(),
                                  "--trace",    trace.string(),
                                  "--data-dir", data.string()});
        r.trace = ReadTrace(trace);
        return r;
    }
    // The advertising events, in order, whole (time and frame included).
    static std::vector<std::string> AdEvents(const std::vector<nlohmann::json>& trace) {
        std::vector<std::string> out;
        for (const auto& e : trace)
            if (e.value("ev", "").rfind("ad", 0) == 0) out.push_back(e.dump());
        return out;
    }
    // The decision of the death panel's request, which must come in the request's frame.
    static nlohmann::json DeathDecision(const std::vector<nlohmann::json>& trace) {
        for (size_t i = 0; i < trace.size(); ++i) {
            if (trace[i]["ev"] != "ad_request" || trace[i]["caller"] != "GameCanvas::ShowDeathPanel") continue;
            for (size_t j = i + 1; j < trace.size() && trace[j]["frame"] == trace[i]["frame"]; ++j)
                if (trace[j]["ev"] == "ad_decision" && trace[j]["caller"] == "GameCanvas::ShowDeathPanel") return trace[j];
            return {};
        }
        return {};
    }
};

double Time(const nlohmann::json& e) { return e["t"].get<double>(); }

TEST_F(AdSimRun, FullFillShowsTheInterstitialAfterTheLostMatchAndReloadsItAfterTheClose) {
    const auto r = Run("fill1", R"({"*": {"interstitial": {"fill": 1}, "banner": {"fill": 1}}})");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const auto died = test::EventsNamed(r.trace, "player_died");
    ASSERT_EQ(died.size(), 1u) << r.run.output;
    const auto loads = test::EventsNamed(r.trace, "ad_load");
    ASSERT_GE(loads.size(), 4u);
    EXPECT_EQ(loads[0]["network"], "admob") << "AdMob first, after its consent and start";
    EXPECT_EQ(loads[0]["kind"], "interstitial");
    EXPECT_EQ(loads[0]["ok"], true);
    EXPECT_LT(Time(loads[0]), Time(died[0]));

    const auto decision = DeathDecision(r.trace);
    ASSERT_FALSE(decision.is_null()) << "the death panel's request, decided on its frame";
    EXPECT_EQ(decision["kind"], "interstitial");
    EXPECT_EQ(decision["gate"], "order");
    EXPECT_EQ(decision["network"], "AdmobAdsManager");
    EXPECT_EQ(decision["result"], "shown");
    const auto shown = test::FullScreenEvents(r.trace, "ad_shown");
    const auto closed = test::FullScreenEvents(r.trace, "ad_closed");
    ASSERT_EQ(shown.size(), 1u) << r.run.output;
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(shown[0]["network"], "admob");
    EXPECT_EQ(shown[0]["kind"], "interstitial");
    EXPECT_EQ(shown[0]["frame"].get<int>(), decision["frame"].get<int>() + 1) << "up on the next frame";
    const auto death = test::EventsNamed(r.trace, "panel_shown").back();
    EXPECT_EQ(death["panel"], "death");
    EXPECT_EQ(death["frame"], decision["frame"]);
    EXPECT_NEAR(Time(closed[0]) - Time(shown[0]), 3.0, 0.06) << "closed by itself after its show time";
    // The native banners of the loading screen and the death panel are paid for too.
    std::vector<nlohmann::json> revenue;
    for (const auto& e : test::EventsNamed(r.trace, "ad_revenue"))
        if (e["kind"] == "interstitial") revenue.push_back(e);
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["network"], "admob");
    EXPECT_EQ(revenue[0]["value"], 0.002);
    int reloads = 0;
    for (const auto& e : loads) reloads += e["network"] == "admob" && e["kind"] == "interstitial" && Time(e) > Time(closed[0]);
    EXPECT_EQ(reloads, 1) << "one reload after the close";
}

TEST_F(AdSimRun, NoFillFailsOverToTheNextNetworkAndToInHouse) {
    const auto r =
        Run("fill0",
            R"({"*": {"interstitial": {"fill": 0}, "rewarded": {"fill": 0}, "banner": {"fill": 0}, "native": {"fill": 0},
                      "mrec": {"fill": 0}}})");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    ASSERT_EQ(test::EventsNamed(r.trace, "player_died").size(), 1u) << r.run.output;
    EXPECT_TRUE(test::FullScreenEvents(r.trace, "ad_shown").empty());
    std::vector<std::string> networks;
    for (const auto& e : test::EventsNamed(r.trace, "ad_load")) {
        EXPECT_EQ(e["ok"], false);
        EXPECT_EQ(e["code"], 3);
        if (e["kind"] == "interstitial") networks.push_back(e["network"].get<std::string>());
    }
    // Every network of the order was asked and had nothing: the decision falls through the order
    // to the in-house rule (no promotion is configured, so nothing stands in), and the networks
    // are asked to load again.
    for (const char* n : {"admob", "levelplay", "max"})
        EXPECT_NE(std::find(networks.begin(), networks.end(), n), networks.end()) << n;
    const auto decision = DeathDecision(r.trace);
    ASSERT_FALSE(decision.is_null());
    EXPECT_EQ(decision["gate"], "in_house");
    EXPECT_EQ(decision["network"], nullptr);
    EXPECT_EQ(decision["result"], "no_fill");
    for (const char* n : {"admob", "levelplay", "max"}) {
        int after = 0;
        for (const auto& e : test::EventsNamed(r.trace, "ad_load"))
            after += e["network"] == n && e["kind"] == "interstitial" && Time(e) > Time(decision);
        EXPECT_GE(after, 1) << n << ": asked again after the miss";
    }
}

TEST_F(AdSimRun, HalfFillRepeatsExactlyWithTheSameSeed) {
    const std::string sim = R"({"*": {"interstitial": {"fill": 0.5}, "rewarded": {"fill": 0.5}, "banner": {"fill": 0.5}}})";
    const auto a = Run("half-a", sim, 30), b = Run("half-b", sim, 30);
    ASSERT_EQ(a.run.exitCode, 0) << a.run.output;
    ASSERT_EQ(b.run.exitCode, 0) << b.run.output;
    ASSERT_EQ(test::EventsNamed(a.trace, "player_died").size(), 1u) << a.run.output;
    EXPECT_EQ(AdEvents(a.trace), AdEvents(b.trace)) << "the same seed repeats to the frame";
    // Seed 30 draws no fill for AdMob's and MAX's interstitials: the death panel's comes from
    // LevelPlay, the next network of the order with one ready.
    std::vector<std::string> outcomes;
    for (const auto& e : test::EventsNamed(a.trace, "ad_load"))
        if (Time(e) < Time(test::EventsNamed(a.trace, "player_died")[0]))
            outcomes.push_back(e["network"].get<std::string>() + " " + e["kind"].get<std::string>() +
                               (e["ok"] == true ? " ok" : " none"));
    // The loading screen's native banner fills every time (its fill is not set).
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"admob interstitial none", "admob native ok", "max interstitial none",
                                        "levelplay interstitial ok", "levelplay rewarded none", "levelplay rewarded ok"}));
    const auto decision = DeathDecision(a.trace);
    ASSERT_FALSE(decision.is_null());
    EXPECT_EQ(decision["gate"], "order");
    EXPECT_EQ(decision["network"], "LevelPlayAdsManager");
    EXPECT_EQ(decision["result"], "shown");
    const auto shown = test::FullScreenEvents(a.trace, "ad_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["network"], "levelplay");
    ASSERT_EQ(test::FullScreenEvents(a.trace, "ad_closed").size(), 1u);

    // Another seed draws other outcomes: seed 1 fills AdMob's, which shows.
    const auto c = Run("half-1", sim, 1);
    ASSERT_EQ(c.run.exitCode, 0) << c.run.output;
    const auto other = DeathDecision(c.trace);
    ASSERT_FALSE(other.is_null()) << c.run.output;
    EXPECT_EQ(other["network"], "AdmobAdsManager");
}

// AdMob's native banners never fill and neither do MAX's MRECs. The death panel opens its native
// placement in the frame in which it asks for its interstitial: the loading AdMob native is kept,
// so its failure fails over to the MREC.
TEST_F(AdSimRun, ANativeLoadingWhenAnInterstitialIsAskedForFailsOver) {
    const auto r = Run("natives", R"({"admob": {"native": {"fill": 0}}, "max": {"mrec": {"fill": 0}}})");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const auto died = test::EventsNamed(r.trace, "player_died");
    ASSERT_EQ(died.size(), 1u) << r.run.output;
    ASSERT_FALSE(DeathDecision(r.trace).is_null());
    std::vector<std::string> before, after;
    for (const auto& e : test::EventsNamed(r.trace, "ad_load"))
        if (e["kind"] == "native" || e["kind"] == "mrec")
            (Time(e) < Time(died[0]) ? before : after)
                .push_back(e["network"].get<std::string>() + " " + e["kind"].get<std::string>());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before[0], "admob native") << "the loading screen's";
    EXPECT_EQ(after, (std::vector<std::string>{"admob native", "max mrec"})) << "the death panel's";
}

// The trace tells which banners and natives the player saw: the loading screen's native banner
// comes on screen with its answer and leaves with the loading screen; the death panel's comes
// with the panel and stays.
TEST_F(AdSimRun, TheTraceTellsWhenNativesAreOnScreen) {
    const auto r = Run("views", "{}");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    std::vector<std::string> seen;
    double loadingAt = -1, sceneAt = -1, deathAt = -1;
    for (const auto& e : r.trace) {
        const std::string ev = e.value("ev", "");
        if (ev == "panel_shown" && e["panel"] == "LoadingPanel" && loadingAt < 0) loadingAt = Time(e);
        if (ev == "scene_loaded" && loadingAt >= 0 && sceneAt < 0) sceneAt = Time(e); // the level
        if (ev == "panel_shown" && e["panel"] == "death") deathAt = Time(e);
        if ((ev == "ad_shown" || ev == "ad_closed") && !test::IsFullScreen(e)) {
            seen.push_back(ev + " " + e["network"].get<std::string>() + " " + e["kind"].get<std::string>() + " " +
                           e["position"].get<std::string>());
            if (seen.size() == 1) { EXPECT_GT(Time(e), loadingAt); }
            if (seen.size() == 2) { EXPECT_EQ(Time(e), sceneAt) << "gone with the loading screen"; }
            if (seen.size() == 3) { EXPECT_EQ(Time(e), deathAt) << "up with the death panel"; }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ad_shown admob native bottom_left", "ad_closed admob native bottom_left",
                                              "ad_shown admob native bottom_left"}));
}

TEST(AdSim, ABadKnobsFileStopsTheRunNamingFileMemberAndReason) {
    test::TempDir dir;
    std::ofstream(dir / "bad.json") << R"({"admob": {"interstitial": {"fill": 2}}})";
    auto bad = test::RunHideout({"--headless", "--frames", "1", "--ad-sim", (dir / "bad.json").string()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("bad ad-sim settings: " + (dir / "bad.json").string() +
                              ": admob.interstitial.fill: must be a number from 0 to 1"),
              std::string::npos)
        << bad.output;
    auto missing = test::RunHideout({"--headless", "--frames", "1", "--ad-sim", (dir / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("none.json: cannot be read"), std::string::npos) << missing.output;
    std::ofstream(dir / "good.json") << R"({"max": {"banner": {"fill": 0}}})";
    EXPECT_EQ(test::RunHideout({"--headless", "--frames", "1", "--ad-sim", (dir / "good.json").string()}).exitCode, 0);
}

} // namespace
} // namespace hideout
