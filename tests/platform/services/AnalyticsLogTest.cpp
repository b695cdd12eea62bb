/*
 * Checks that an event log stays a file of one JSON object per line, even when an earlier run died
 * while writing. The test damages files by hand in a temporary data folder, records further
 * events, then reads everything back and parses it line by line. The folder override is global, so
 * it is cleared at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/services/AnalyticsLog.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AnalyticsLog, LinesAreAppendedWholeAndAHalfLineFromACrashIsDropped) {
    test::TempDir dir;
    DataFolder::SetOverride(dir.path());
    const auto file = AnalyticsLog::FileFor("firebase");
    EXPECT_EQ(file, dir / "analytics" / "firebase.jsonl");
    ASSERT_TRUE(AnalyticsLog::Record("firebase", "MainMenu"));
    // A run that died in the middle of its next line.
    {
        std::ofstream out(file, std::ios::app);
        // This text has neither a closing brace nor a newline. A record simply appended after it
        // would share its line, and neither could be parsed.
        out << R"({"t":1.5,"event":"Gamepl)";
    }
    ASSERT_TRUE(AnalyticsLog::Record("firebase", "ad_impression", {{"value", 0.5}, {"currency", "USD"}}));
    // The newline must be escaped inside the JSON string, or this one event would span two lines.
    ASSERT_TRUE(AnalyticsLog::Record("firebase", "multi\nline"));
    const std::string text = Read(file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::string> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, bad input gives a discarded value, so the assertion can print the
        // offending line.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        events.push_back(j["event"]);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"MainMenu", "ad_impression", "multi\nline"}));

    // A file holding only half a line is emptied before the next one.
    const auto other = AnalyticsLog::FileFor("tenjin");
    std::filesystem::create_directories(other.parent_path());
    // There is no newline to cut back to, so the repair has to reach the start of the file.
    std::ofstream(other) << "{\"t\":0";
    ASSERT_TRUE(AnalyticsLog::Record("tenjin", "connect"));
    const std::string repaired = Read(other);
    ASSERT_EQ(std::count(repaired.begin(), repaired.end(), '\n'), 1) << repaired;
    EXPECT_EQ(nlohmann::json::parse(repaired)["event"], "connect");
    DataFolder::SetOverride(std::nullopt);
}

} // namespace
} // namespace hideout
