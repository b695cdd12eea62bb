/*
 * Checks the trace file written by TraceWriter and read back by ReadTrace, one JSON object per
 * line. A trace is opened on a path, takes events with a time, a frame number, a name and optional
 * data, and is closed by Close or the destructor. The tests compare the exact bytes where the
 * format matters and use ReadTrace where only the content does.
 */
#include "platform/runner/TraceWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace hideout {
namespace {

// Reads in binary mode so the comparison sees the bytes as they are on disk, line endings
// included.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TraceWriter, WritesOneFlushedLinePerEventInKeyOrder) {
    test::TempDir dir;
    const auto file = dir / "trace.jsonl";
    TraceWriter trace;
    ASSERT_TRUE(trace.Open(file));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    trace.Write(1.25, 75, "scene_loaded", {{"scene", "MainMenu"}, {"index", 1}});
    // Read before Close: every line is on disk as soon as it is written.
    EXPECT_EQ(ReadAll(file), "{\"t\":1.25,\"frame\":75,\"ev\":\"scene_loaded\",\"scene\":\"MainMenu\",\"index\":1}\n");

    // Keys keep the order given, z before a, instead of being sorted. JSON has no NaN or infinity,
    // so both become null, also inside the nested object. The time is rounded to four decimals,
    // 2.123456 to 2.1235.
    trace.Write(2.123456, 76, "pose", {{"z", 1}, {"a", nan}, {"m", {{"y", inf}, {"b", 2}}}});
    // Rounds to zero and must be written as 0.0, without a minus sign. With no data, the line ends
    // after the event name.
    trace.Write(-0.00001, 0, "prefs_saved");
    // Data may not replace the line's own t, frame and ev, so those three are dropped and only
    // keep remains.
    trace.Write(nan, 1, "odd", {{"t", 9}, {"ev", "x"}, {"frame", 3}, {"keep", true}});
    // Data that is not an object has no key of its own and is written under "value".
    trace.Write(3, 2, "value", 5);
    trace.Close();

    const std::string expected =
        "{\"t\":1.25,\"frame\":75,\"ev\":\"scene_loaded\",\"scene\":\"MainMenu\",\"index\":1}\n"
        "{\"t\":2.1235,\"frame\":76,\"ev\":\"pose\",\"z\":1,\"a\":null,\"m\":{\"y\":null,\"b\":2}}\n"
        "{\"t\":0.0,\"frame\":0,\"ev\":\"prefs_saved\"}\n"
        "{\"t\":null,\"frame\":1,\"ev\":\"odd\",\"keep\":true}\n"
        "{\"t\":3.0,\"frame\":2,\"ev\":\"value\",\"value\":5}\n";
    EXPECT_EQ(ReadAll(file), expected);

    const auto lines = ReadTrace(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["ev"], "scene_loaded");
    EXPECT_EQ(lines[1]["m"]["b"], 2);
}

TEST(TraceWriter, BadUtf8IsReplacedNotThrown) {
    test::TempDir dir;
    TraceWriter trace;
    ASSERT_TRUE(trace.Open(dir / "t.jsonl"));
    // The byte 0xFF is not valid UTF-8. A bad name must not end the run, so it is replaced by
    // U+FFFD, the three bytes expected below.
    EXPECT_NO_THROW(trace.Write(0, 0, "tap_missed", {{"target", "bad\xff"}}));
    trace.Close();
    const auto lines = ReadTrace(dir / "t.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["target"], "bad\xEF\xBF\xBD");
    EXPECT_TRUE(trace.ok());
}

TEST(TraceWriter, WithoutAFileNothingHappens) {
    test::TempDir dir;
    TraceWriter trace;
    trace.Write(1, 1, "spawn");
    std::string error;
    // Open does not create missing folders. It returns false and names the file in the error, and
    // the writer then ignores events as it did before Open.
    EXPECT_FALSE(trace.Open(dir / "no" / "such" / "dir" / "t.jsonl", &error));
    EXPECT_NE(error.find("t.jsonl"), std::string::npos) << error;
    EXPECT_FALSE(trace.isOpen());
    trace.Write(1, 1, "spawn");
    trace.Close();
}

TEST(TraceWriter, ReopeningStartsAFreshFile) {
    test::TempDir dir;
    const auto file = dir / "t.jsonl";
    {
        TraceWriter trace;
        ASSERT_TRUE(trace.Open(file));
        trace.Write(0, 0, "first");
        // Opens the same file again without Close. The first event must be gone, since a trace
        // holds one run and is not appended to.
        ASSERT_TRUE(trace.Open(file));
        trace.Write(0, 0, "second");
    } // the destructor closes
    const auto lines = ReadTrace(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ev"], "second");
}

TEST(TraceWriter, ReadTraceMarksBrokenLines) {
    test::TempDir dir;
    const auto file = dir / "t.jsonl";
    // Four lines: a good one, a broken one, an empty one and a good one. The empty line is
    // skipped, while the broken one keeps its place as null, so three entries come back.
    std::ofstream(file) << "{\"ev\":\"a\"}\n{\"ev\":\n\n{\"ev\":\"b\"}\n";
    const auto lines = ReadTrace(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].is_null());
    EXPECT_EQ(lines[2]["ev"], "b");
    // A missing file gives an empty list and no error, so a caller cannot tell it from an empty
    // trace.
    EXPECT_TRUE(ReadTrace(dir / "missing.jsonl").empty());
}

} // namespace
} // namespace hideout
