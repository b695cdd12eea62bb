#include <gtest/gtest.h>

#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// A lost match in House (shot in the open from spawn point 5, as in the match interface's death
// run) with the advertising layer configured from a loopback server: AdMob, then LevelPlay, then
// AppLovin MAX. The facade is not in the game yet, so the runs use the game with a stand-in for
// it (tests/support/AdsFacadeStandIn.cpp), which shows the death panel's interstitial from the
// first network that has one and asks AdMob for its first banner at 9 s.
struct AdSimRun : ::testing::Test {
    test::LocalServer server;
    test::TempDir dir;

    void SetUp() override {
        server.Answer("/ads.json", 200, R"({"Android": [{"ad_provider": "123", "ad_provider_Banner": "admob"}]})");
        server.Start();
        std::ofstream(dir / "services.json") << R"({"jsonLink": ")" << server.Url("/ads.json") << R"("})";
    }

    struct Result {
        test::RunResult run;
        std::vector<nlohmann::json> trace;
    };
    Result Run(const std::string& name, const std::string& adSim, uint64_t seed = 1) {
        const auto data = dir / (name + "-data");
        std::filesystem::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"values":{"PlayerSpawnIndex":{"int":5}},"version":1})";
        std::ofstream(dir / (name + ".json")) << adSim;
        const auto trace = dir / (name + ".jsonl");
        Result r;
        r.run = test::RunProgram(HIDEOUT_ADS_STANDIN,
                                 {"--headless", "--scene", "House", "--seed", std::to_string(seed), "--dt", "0.05", "--seconds",
                                  "16", "--services", (dir / "services.json").string(), "--ad-sim",
                                  (dir / (name + ".json")).string(), "--trace", trace.string(), "--data-dir", data.string()});
        r.trace = ReadTrace(trace);
        return r;
    }
    // The advertising events, in order, as "ev network kind [ok|code]".
    static std::vector<std::string> AdEvents(const std::vector<nlohmann::json>& trace, bool withTimes) {
        std::vector<std::string> out;
        for (const auto& e : trace) {
            const std::string ev = e.value("ev", "");
            if (ev.rfind("ad_", 0) != 0 || ev == "ad_request") continue;
            nlohmann::json fields = e;
            if (!withTimes || ev == "ad_load" || ev == "ads_config") {
                fields.erase("t");
                fields.erase("frame");
            }
            out.push_back(fields.dump());
        }
        return out;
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

    const auto shown = test::EventsNamed(r.trace, "ad_shown");
    const auto closed = test::EventsNamed(r.trace, "ad_closed");
    ASSERT_EQ(shown.size(), 1u) << r.run.output;
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(shown[0]["network"], "admob");
    EXPECT_EQ(shown[0]["kind"], "interstitial");
    const auto panels = test::EventsNamed(r.trace, "panel_shown");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]["panel"], "death");
    EXPECT_EQ(shown[0]["frame"].get<int>(), panels[0]["frame"].get<int>() + 1)
        << "the death panel's request, up on the next frame";
    EXPECT_NEAR(Time(closed[0]) - Time(shown[0]), 3.0, 0.06) << "closed by itself after its show time";
    const auto revenue = test::EventsNamed(r.trace, "ad_revenue");
    ASSERT_GE(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["network"], "admob");
    EXPECT_EQ(revenue[0]["value"], 0.002);
    int reloads = 0;
    for (const auto& e : loads) reloads += e["network"] == "admob" && e["kind"] == "interstitial" && Time(e) > Time(closed[0]);
    EXPECT_EQ(reloads, 1) << "one reload after the close";
    EXPECT_NE(r.run.output.find("stand-in facade: interstitial from AdmobAdsManager"), std::string::npos) << r.run.output;
    // The banner asked for at 9 s loads on AdMob and stays there.
    int banners = 0;
    for (const auto& e : loads) banners += e["kind"] == "banner";
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(r.run.output.find("ShowInHouse"), std::string::npos) << r.run.output;
}

TEST_F(AdSimRun, NoFillFailsOverToTheNextNetworkAndToInHouse) {
    const auto r = Run("fill0", R"({"*": {"interstitial": {"fill": 0}, "rewarded": {"fill": 0}, "banner": {"fill": 0}}})");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_TRUE(test::EventsNamed(r.trace, "ad_shown").empty());
    for (const auto& e : test::EventsNamed(r.trace, "ad_load")) {
        EXPECT_EQ(e["ok"], false);
        EXPECT_EQ(e["code"], 3);
    }
    EXPECT_NE(r.run.output.find("stand-in facade: no interstitial ready; in-house"), std::string::npos) << r.run.output;
    // AdMob's first banner fails, MAX's banner (the next network) fails, then the in-house banner.
    std::vector<std::string> banners;
    for (const auto& e : test::EventsNamed(r.trace, "ad_load"))
        if (e["kind"] == "banner") banners.push_back(e["network"].get<std::string>());
    EXPECT_EQ(banners, (std::vector<std::string>{"admob", "max"}));
    EXPECT_NE(r.run.output.find("stand-in facade: ShowInHouseBanner"), std::string::npos) << r.run.output;
}

TEST_F(AdSimRun, HalfFillRepeatsExactlyWithTheSameSeed) {
    const std::string sim = R"({"*": {"interstitial": {"fill": 0.5}, "rewarded": {"fill": 0.5}, "banner": {"fill": 0.5}}})";
    const auto a = Run("half-a", sim, 11), b = Run("half-b", sim, 11);
    ASSERT_EQ(a.run.exitCode, 0) << a.run.output;
    ASSERT_EQ(b.run.exitCode, 0) << b.run.output;
    // The configuration's answer comes from a real server, on whichever frame it arrives: the
    // loads repeat in order and outcome, everything from the death on to the frame.
    EXPECT_EQ(AdEvents(a.trace, true), AdEvents(b.trace, true));
    // Seed 11 draws no fill for AdMob's and LevelPlay's interstitials and AdMob's banner: the
    // interstitial comes from the next network in the order that has one, the banner from MAX.
    std::vector<std::string> outcomes;
    for (const auto& e : test::EventsNamed(a.trace, "ad_load"))
        outcomes.push_back(e["network"].get<std::string>() + " " + e["kind"].get<std::string>() +
                           (e["ok"] == true ? " ok" : " none"));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"admob interstitial none", "max interstitial ok", "levelplay interstitial none",
                                                  "levelplay rewarded ok", "admob banner none", "max banner ok"}));
    const auto shown = test::EventsNamed(a.trace, "ad_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["network"], "max");
    EXPECT_NE(a.run.output.find("stand-in facade: interstitial from AppLovinAdsManager"), std::string::npos) << a.run.output;

    // Other seeds draw other outcomes (one of these differs from seed 11 in some load).
    bool differs = false;
    for (uint64_t seed : {12u, 13u, 14u}) {
        const auto c = Run("half-" + std::to_string(seed), sim, seed);
        differs = differs || AdEvents(c.trace, false) != AdEvents(a.trace, false);
    }
    EXPECT_TRUE(differs);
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
