/*
 * Runs the region check against a local HTTP server and compares what it leaves behind: the two
 * PlayerPrefs keys, the traced rule and a log line. A row of the case table sets what the echo and
 * geolocation handlers answer; Check points ServiceSettings at them, adds the component and steps
 * frames until it reports done. The handlers note the query and path they receive, so the requests
 * are checked as well as the outcome. The log and trace captures have to be set up before Check
 * runs. The last test calls the static parsing and URL functions directly, without engine or
 * server.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnalyticsFixture.h"
#include "analytics/GetRegion.h"
#include "support/LocalServer.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

struct GetRegionTest : test::AnalyticsFixture {
    // Runs one check against the given services; both keys start at 1 so that what is written shows.
    GetRegion* Check(const std::string& echoUrl, const std::string& geoUrl) {
        // Assigning alone would build the new engine while the old one still exists, because the
        // right-hand side is evaluated first; the reset keeps the two from overlapping.
        t.reset();
        t = std::make_unique<test::TestEngine>();
        PlayerPrefs::SetInt("IsChina", 1);
        PlayerPrefs::SetInt("IsRussia", 1);
        // Starts from the current settings so that the fields other than the two addresses keep
        // their values. They are set before the component exists, so it cannot start with the
        // addresses of an earlier case.
        ServiceSettings settings = ServiceSettings::Current();
        settings.ipEchoUrl = echoUrl;
        settings.geolocationUrl = geoUrl;
        ServiceSettings::SetCurrent(settings);
        GetRegion* region = GameObject::Create("GetRegion")->AddComponent<GetRegion>();
        FramesUntil([region] { return region->done(); });
        return region;
    }
};

TEST_F(GetRegionTest, AnswersOfARealServerDecideTheTwoKeys) {
    // The defaults describe an echo service that works, so a row states only what differs. The
    // default echo body ends in a newline, so trimming is exercised even by the plain rows.
    struct Case {
        std::string name;
        int echoStatus = 200;
        std::string echoBody = "203.0.113.7\n";
        bool echoRefused = false; // nothing listens at the echo address
        int geoStatus = 200;
        std::string geoBody = {};
        int china = 0, russia = 0;
        std::string rule = {};
        std::string line = {}; // the log line that ends the check
    };
    const std::string china = "<color=yellow><b>CHINA REGION DETECTED: True</b></color>";
    const std::string russia = "<color=yellow><b>RUSSIA REGION DETECTED: True</b></color>";
    const std::string world = "<color=yellow><b>WORLD WIDE REGION DETECTED: TRUE</b></color>";
    // CN, HK and MO give 1/0, RU gives 0/1 and other or unusable codes give 0/0; the match is
    // case-sensitive, so "cn" counts as other. A failed lookup gives 0/1 with the rule "unknown",
    // except for the invalid JSON, where both keys read 1, the value Check put there.
    const std::vector<Case> cases = {
        {.name = "CN",
         .geoBody = R"({"ip":"203.0.113.7","country_code":"CN"})",
         .china = 1,
         .russia = 0,
         .rule = "china",
         .line = china},
        {.name = "HK", .geoBody = R"({"country_code":"HK"})", .china = 1, .russia = 0, .rule = "china", .line = china},
        {.name = "MO", .geoBody = R"({"country_code":"MO"})", .china = 1, .russia = 0, .rule = "china", .line = china},
        {.name = "RU", .geoBody = R"({"country_code":"RU"})", .china = 0, .russia = 1, .rule = "russia", .line = russia},
        {.name = "cn", .geoBody = R"({"country_code":"cn"})", .china = 0, .russia = 0, .rule = "other", .line = world},
        {.name = "DE over IPv6",
         .echoBody = " 2001:db8::7 ",
         .geoBody = R"({"country_code":"DE"})",
         .china = 0,
         .russia = 0,
         .rule = "other",
         .line = world},
        {.name = "missing code", .geoBody = R"({"ip":"203.0.113.7"})", .china = 0, .russia = 0, .rule = "other", .line = world},
        {.name = "code not two letters",
         .geoBody = R"({"country_code":"CHN"})",
         .china = 0,
         .russia = 0,
         .rule = "other",
         .line = world},
        {.name = "echo 500",
         .echoStatus = 500,
         .china = 0,
         .russia = 1,
         .rule = "unknown",
         .line = "IP lookup failed: HTTP status 500"},
        {.name = "echo refused", .echoRefused = true, .china = 0, .russia = 1, .rule = "unknown", .line = "IP lookup failed: "},
        {.name = "echo body not an address",
         .echoBody = "<html>203.0.113.7</html>",
         .china = 0,
         .russia = 1,
         .rule = "unknown",
         .line = "IP lookup failed: the answer is not an IP address"},
        {.name = "echo body a path",
         .echoBody = "1.2.3.4/../../admin",
         .china = 0,
         .russia = 1,
         .rule = "unknown",
         .line = "IP lookup failed: the answer is not an IP address"},
        {.name = "geolocation 500",
         .geoStatus = 500,
         .geoBody = "{}",
         .china = 0,
         .russia = 1,
         .rule = "unknown",
         .line = "Region lookup failed: HTTP status 500"},
        {.name = "invalid JSON",
         .geoBody = R"({"country_code": "CN")",
         .china = 1,
         .russia = 1,
         .rule = "unknown",
         .line = "Region lookup failed: the answer is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by pointer so that a case can close the server before the check runs.
        auto server = std::make_unique<test::LocalServer>();
        std::string geoPath;
        std::string echoQuery;
        server->http().Get("/echo/", [&](const httplib::Request& req, httplib::Response& res) {
            echoQuery = req.get_param_value("format");
            res.status = c.echoStatus;
            res.set_content(c.echoBody, "text/plain");
        });
        // httplib treats the route as a regular expression, so whatever is appended to /geo/
        // reaches this handler and its full path is recorded.
        server->http().Get(R"(/geo/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
            geoPath = req.path;
            res.status = c.geoStatus;
            res.set_content(c.geoBody, "application/json");
        });
        server->Start();
        // Taken while the server still exists: the refused case needs the address of a port that
        // has just been closed.
        std::string echoUrl = server->Url("/echo/");
        if (c.echoRefused) {
            server.reset(); // the port is closed again
        }
        Log::Capture log;
        test::TraceCapture trace;
        GetRegion* region = Check(echoUrl, server ? server->Url("/geo/") : "http://127.0.0.1:9/geo/");
        // A failure here ends the whole test, before keys are read that may still hold their
        // starting 1.
        ASSERT_TRUE(region->done());
        EXPECT_EQ(PlayerPrefs::GetInt("IsChina", -1), c.china);
        EXPECT_EQ(PlayerPrefs::GetInt("IsRussia", -1), c.russia);
        const auto regions = trace.Named("region");
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_EQ(regions[0]["rule"], c.rule);
        bool logged = false;
        // rfind at position 0 is a prefix test. The refused case relies on it, as its expected
        // line stops at "IP lookup failed: " and leaves the error text after it open.
        for (const auto& l : log.Lines()) logged = logged || l.text.rfind(c.line, 0) == 0;
        EXPECT_TRUE(logged) << c.line;
        if (!c.echoRefused) { EXPECT_EQ(echoQuery, "text"); }
        // These rows got past the echo step, so the path must hold the trimmed address: "
        // 2001:db8::7 " is asked for as /geo/2001:db8::7.
        if (c.rule != "unknown" || c.name == "invalid JSON") {
            std::string ip = c.echoBody;
            ip.erase(0, ip.find_first_not_of(" \n"));
            ip.erase(ip.find_last_not_of(" \n") + 1);
            EXPECT_EQ(geoPath, "/geo/" + ip);
        }
        if (c.name == "echo body not an address" || c.name == "echo body a path") { EXPECT_EQ(geoPath, "") << "never asked"; }
        // Ends the engine while the server and both captures are still alive.
        t.reset();
    }
}

TEST(GetRegionParse, OnlyLiteralAddressesAndTwoLetterCodes) {
    EXPECT_EQ(GetRegion::ParseAddress("  198.51.100.1\r\n"), "198.51.100.1");
    EXPECT_EQ(GetRegion::ParseAddress("::1"), "::1");
    for (const char* bad :
         {"", "localhost", "198.51.100", "198.51.100.1.5", "256.1.1.1", "fe80::1%eth0", "1.2.3.4 5.6.7.8", "1.2.3.4?x=1", "::g"})
        EXPECT_FALSE(GetRegion::ParseAddress(bad)) << bad;
    // A NUL ends the text for the address check: what follows it must not ride along.
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length of the literal. Converted from a plain char pointer,
    // "::1\0" would shrink to the valid "::1" and the case would test nothing.
    for (std::string_view bad : {"::\0/../admin"sv, "1.2.3.4\0?x=1"sv, "::1\0"sv})
        EXPECT_FALSE(GetRegion::ParseAddress(bad)) << bad.substr(0, bad.find('\0'));
    EXPECT_EQ(GetRegion::ParseAnswer(R"({"country_code":"RU","city":"x"})")->country_code, "RU");
    // A code of the wrong type or shape still yields an answer, with an empty code; a body that is
    // not an object yields none.
    EXPECT_EQ(GetRegion::ParseAnswer(R"({"country_code":7})")->country_code, "");
    EXPECT_EQ(GetRegion::ParseAnswer(R"({"country_code":"R1"})")->country_code, "");
    EXPECT_FALSE(GetRegion::ParseAnswer("[1]"));
    EXPECT_EQ(GetRegion::EchoUrl("https://ip.example/"), "https://ip.example/?format=text");
    // A slash is put in because this base lacks one; the server test's base ends in /geo/ and gets
    // no second.
    EXPECT_EQ(GetRegion::GeolocationUrl("https://geo.example/json", "1.2.3.4"), "https://geo.example/json/1.2.3.4");
}

} // namespace
} // namespace hideout
