/*
 * Runs the game binary with different service settings and checks where its configuration came
 * from, which members it took and what it printed. The settings come from a --services file, from
 * the HIDEOUT_SERVICES variable or from the built-in values, in that order of precedence.
 * Downloads are followed through two trace events: web_request for the request itself and
 * ads_config for the result. A loopback server stands in for the remote side, and the offline test
 * relies on a host name that cannot resolve.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RunHideout.h"
#include "platform/runner/TraceWriter.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// Sets an environment variable for the runs of one test.
struct Env {
    // The variable has to be set before a run starts, since the child gets a copy of the
    // environment at its spawn. A value already there is replaced.
    Env(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~Env() { unsetenv(name_); }
    // Only the pointer is kept for the destructor, so the name must outlive this object, as a
    // string literal does.
    const char* name_;
};

// The configuration document's requests (the promotion catalogues, the region and connectivity
// checks make their own).
std::vector<nlohmann::json> ConfigRequests(const std::vector<nlohmann::json>& lines) {
    // The host picks out the built-in address and the path picks out the loopback server's
    // document. The events are const here, so operator[] cannot add a member: a web_request has to
    // carry host, and path as well when the host differs.
    std::vector<nlohmann::json> out;
    for (const auto& r : test::EventsNamed(lines, "web_request"))
        if (r["host"] == "config.hideout.invalid" || r["path"] == "/ads/config.json") out.push_back(r);
    return out;
}

// With --wait-network the answer comes on the frame after the request, however loaded the machine.
TEST(Services, TheConfigurationComesFromALoopbackServerNamedInTheOverride) {
    test::LocalServer server;
    // Two members are good and AdmobBannerId is not. One bad member must not discard the document:
    // the other two are applied and this one is listed as refused.
    server.Answer("/ads/config.json", 200,
                  R"({"Android": [{"ad_provider": "31", "Ads_Percentage": "50", "AdmobBannerId": "bad"}]})");
    server.Start();
    test::TempDir dir;
    const auto services = dir / "services.json";
    std::ofstream(services) << R"({"jsonLink": ")" << server.Url("/ads/config.json?build=7") << R"("})";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--wait-network", "--seconds", "5", "--services", services.string(), "--trace",
                                 trace.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const auto requests = ConfigRequests(lines);
    ASSERT_EQ(requests.size(), 1u) << run.output;
    EXPECT_EQ(requests[0]["host"], "127.0.0.1");
    // The address had ?build=7 after the path; the trace shows the path without the query.
    EXPECT_EQ(requests[0]["path"], "/ads/config.json");
    EXPECT_EQ(requests[0]["status"], 200);
    EXPECT_FALSE(requests[0].contains("error"));
    const auto configs = test::EventsNamed(lines, "ads_config");
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0]["source"], "remote");
    // JSON arrays compare in order, so this fixes the order of the applied members too.
    EXPECT_EQ(configs[0]["applied"], nlohmann::json::array({"ad_provider", "Ads_Percentage"}));
    ASSERT_EQ(configs[0]["refused"].size(), 1u);
    EXPECT_EQ(configs[0]["refused"][0]["member"], "AdmobBannerId");
    // The server's own count agrees with the trace: one request in the whole run, with no repeat.
    EXPECT_EQ(server.hits(), 1);
}

TEST(Services, TheShippedSettingsRunOfflineToTheMainMenu) {
    test::TempDir dir;
    const auto script = dir / "continue.jsonl";
    // The tap at 12.5 s leaves 1.5 s of the 14 s run for the main menu to load.
    std::ofstream(script) << "{\"t\":12.5,\"tap\":\"ContinueButton\"}\n";
    const auto trace = dir / "t.jsonl";
    auto run = test::RunHideout({"--headless", "--seconds", "14", "--input", script.string(), "--trace", trace.string(),
                                 "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    const auto configs = test::EventsNamed(lines, "ads_config");
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0]["source"], "built-in");
    EXPECT_TRUE(configs[0]["applied"].empty());
    EXPECT_LE(configs[0]["frame"].get<int>(), 3) << "the unresolvable address fails at once";
    const auto requests = ConfigRequests(lines);
    ASSERT_EQ(requests.size(), 1u);
    // Names under .invalid are reserved and never resolve, so the download fails even on a machine
    // that is online.
    EXPECT_EQ(requests[0]["host"], "config.hideout.invalid");
    EXPECT_LT(requests[0]["ms"].get<double>(), 20000.0);
    bool menu = false;
    for (const auto& e : test::EventsNamed(lines, "scene_loaded")) menu = menu || e["scene"] == "MainMenu";
    EXPECT_TRUE(menu) << run.output;
}

TEST(Services, ABadOverrideStopsTheRunNamingFileMemberAndReason) {
    test::TempDir dir;
    const auto bad = dir / "bad.json";
    // The jsonLink is acceptable and only the nested key is malformed, so the message must give
    // the member's full path, tenjin.sdkKey.
    std::ofstream(bad) << R"({"jsonLink": "https://ok.example/", "tenjin": {"sdkKey": "secret-tenjin-key"}})";
    const auto good = dir / "good.json";
    std::ofstream(good) << R"({"jsonLink": ""})";
    const std::string reason = bad.string() + ": tenjin.sdkKey: not a Tenjin SDK key";

    auto byOption = test::RunHideout({"--headless", "--frames", "1", "--services", bad.string()});
    EXPECT_EQ(byOption.exitCode, 2);
    EXPECT_NE(byOption.output.find(reason), std::string::npos) << byOption.output;
    EXPECT_EQ(byOption.output.find("secret-tenjin-key"), std::string::npos) << "secrets never reach the output";

    // From here to the end of the test the variable names the bad file, so the runs below inherit
    // it too.
    Env env("HIDEOUT_SERVICES", bad.string());
    auto byVariable = test::RunHideout({"--headless", "--frames", "1"});
    EXPECT_EQ(byVariable.exitCode, 2);
    EXPECT_NE(byVariable.output.find(reason), std::string::npos) << byVariable.output;

    // Exit code 0 shows that the option replaces the variable: had the bad file been read as well,
    // the run would have ended with 2.
    auto optionWins = test::RunHideout({"--headless", "--frames", "1", "--services", good.string()});
    EXPECT_EQ(optionWins.exitCode, 0) << optionWins.output;

    // A missing file is an error of its own. The run does not fall back to the variable or to the
    // built-in settings.
    auto missing = test::RunHideout({"--headless", "--frames", "1", "--services", (dir / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("none.json: cannot be read"), std::string::npos) << missing.output;
}

TEST(Services, TheLogIsMutedAtStartUnlessTheRunIsVerbose) {
    const std::string orderLine = "[info] <color=yellow>Ad Order";
    auto quiet = test::RunHideout({"--headless", "--frames", "30"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find(orderLine), std::string::npos) << quiet.output;
    auto verbose = test::RunHideout({"--headless", "--frames", "30", "--verbose"});
    // The two runs differ only in --verbose, so the first one's silence comes from muting and not
    // from the line never being logged.
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find(orderLine), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("Ad config download failed"), std::string::npos) << verbose.output;
}

} // namespace
} // namespace hideout
