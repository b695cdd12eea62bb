/*
 * Holds the command line parser to its rules: which flags it knows, which values they take, which
 * go together and what it says when it refuses. A helper puts the program name in front of the
 * given words and returns the parser's result, which carries the options and an error text.
 * Accepted and refused inputs sit in tables, one command line or value to a row, and a failing row
 * is named in the message.
 */
#include "platform/runner/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hideout {
namespace {

// Takes the list by value, so putting the program name in front leaves the caller's table as it
// was. The parser expects that name at index 0, as main receives it.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "hideout");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoArgumentsGiveDefaults) {
    const ParseResult r = Parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    const RunOptions& o = r.options;
    EXPECT_FALSE(o.headless || o.help || o.listScenes || o.verbose || o.services || o.fast);
    EXPECT_FALSE(o.scene || o.seed || o.seconds || o.frames || o.input || o.trace || o.dataDir || o.screenshot || o.screenshotAt);
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
}

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    // The first pass writes a flag and its value as two words, the second as one word joined by
    // "=". Both must give the same options.
    for (bool withEquals : {false, true}) {
        std::vector<std::string> words;
        auto add = [&](const char* flag, const char* value) {
            if (withEquals) {
                words.push_back(std::string(flag) + "=" + value);
            } else {
                words.push_back(flag);
                words.push_back(value);
            }
        };
        // Flags without a value are added bare, since "--headless=yes" is refused. --fast and
        // --seconds are absent because they clash with --headless and --frames.
        words.push_back("--headless");
        add("--scene", "Level 2");
        // The largest 64-bit unsigned number, 2^64 - 1; one more is refused in the table of bad
        // arguments.
        add("--seed", "18446744073709551615");
        add("--frames", "0");
        add("--dt", "0.02");
        add("--input", "in.jsonl");
        add("--trace", "out/trace.jsonl");
        add("--data-dir", "/tmp/d");
        add("--services", "local/services.json");
        // The ending counts in capitals too, and the path is kept as written.
        add("--screenshot", "shot.PNG");
        add("--at", "2.5");
        // Both ends of the allowed range at once: 63 and 8193 are refused further down.
        add("--size", "64x8192");
        add("--record", "rec.jsonl");
        words.push_back("--list-scenes");
        words.push_back("--verbose");
        words.push_back("--version");
        std::vector<const char*> args;
        // The pointers are taken only after the last word is in, because a growing vector moves
        // its strings and would leave earlier pointers dangling.
        for (const auto& w : words) args.push_back(w.c_str());

        const ParseResult r = Parse(args);
        ASSERT_TRUE(r.ok()) << r.error;
        const RunOptions& o = r.options;
        EXPECT_TRUE(o.headless);
        EXPECT_TRUE(o.listScenes);
        EXPECT_EQ(o.scene, "Level 2");
        EXPECT_EQ(o.seed, 18446744073709551615ull);
        EXPECT_EQ(o.frames, 0);
        EXPECT_DOUBLE_EQ(o.dt, 0.02);
        EXPECT_EQ(o.input, "in.jsonl");
        EXPECT_EQ(o.trace, "out/trace.jsonl");
        EXPECT_EQ(o.dataDir, "/tmp/d");
        EXPECT_EQ(o.services, "local/services.json");
        EXPECT_TRUE(o.verbose);
        EXPECT_EQ(o.screenshot, "shot.PNG");
        EXPECT_EQ(o.screenshotAt, 2.5);
        EXPECT_EQ(o.width, 64);
        EXPECT_EQ(o.height, 8192);
        EXPECT_TRUE(o.sizeGiven);
        EXPECT_EQ(o.record, "rec.jsonl");
        EXPECT_TRUE(o.version);
    }
}

TEST(CommandLine, FastIsAWindowFlag) {
    const ParseResult r = Parse({"--fast", "--dt", "0.02", "--input", "match.jsonl"});
    // A fixed step and recorded input go together with --fast, and headless stays off; the two
    // flags given together are refused.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.fast);
    EXPECT_FALSE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.dt, 0.02);
}

TEST(CommandLine, AcceptsGoodValues) {
    const struct {
        std::vector<const char*> args;
    } cases[] = {
        {{"--help"}},
        {{"-h"}},
        {{"--seconds", "0"}},
        {{"--seconds", "120"}},
        {{"--dt", "1"}},
        {{"--dt", "1e-3"}},
        {{"--screenshot", "a.png"}}, // no --at: the end of the run
        {{"--screenshot=dir/a.png", "--at=0"}},
        {{"--seed=0"}},
        {{"--scene", "-dash"}}, // a single dash is a value
        {{"--size", "8192X64"}},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_TRUE(r.ok()) << c.args[0] << ": " << r.error;
    }
    // Without --at the time stays unset and does not become 0, because 0 is itself a valid time,
    // as the "--at=0" row shows.
    EXPECT_FALSE(Parse({"--screenshot", "a.png"}).options.screenshotAt.has_value());
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
    // Several rows sit just past a limit: 1000000001 seconds, 1.0001 for --dt. Where two flags
    // clash, the mention fixes which one is blamed, so --seconds with --frames must name --frames.
    // The last row asks for 100 / 1e-14 = 1e16 steps, above the 1e15 frames allowed, and the blame
    // goes to --dt.
    const struct {
        std::vector<const char*> args;
        const char* mention; // the message names this
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--bogus=1"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"level1"}, "level1"},
        {{"--scene"}, "--scene"},
        {{"--scene="}, "--scene"},
        {{"--scene", "--headless"}, "--scene"},
        {{"--headless=yes"}, "--headless"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e999"}, "--seconds"},
        {{"--seconds", "-0.5"}, "--seconds"},
        {{"--seconds", " 1"}, "--seconds"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "-0.01"}, "--dt"},
        {{"--dt", "1.0001"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--at", "-1", "--screenshot", "a.png"}, "--at"},
        {{"--size", "63x720"}, "--size"},
        {{"--size", "1280x8193"}, "--size"},
        {{"--size", "1280"}, "--size"},
        {{"--size", "1280x"}, "--size"},
        {{"--size", "-1280x720"}, "--size"},
        {{"--seconds", "5", "--frames", "300"}, "--frames"},
        {{"--at", "3"}, "--at"},
        {{"--screenshot", "shot.jpg"}, "--screenshot"},
        {{"--screenshot", "png"}, "--screenshot"},
        {{"--screenshot", ".png"}, "--screenshot"},
        {{"--bad\nflag"}, "--bad\\nflag"},
        {{"--record"}, "--record"},
        {{"--version=2"}, "--version"},
        {{"--fast", "--headless"}, "--fast"},
        {{"--input", "run.jsonl", "--record", "./run.jsonl"}, "overwrite"},
        // Run lengths the runner cannot count or whose clock would stop moving.
        {{"--seconds", "1.5e17"}, "--seconds"},
        {{"--seconds", "1000000001"}, "--seconds"},
        {{"--frames", "1000000000000001"}, "--frames"},
        {{"--seconds", "10", "--dt", "1e-300"}, "--dt"},
        {{"--seconds", "100", "--dt", "1e-14"}, "--dt"},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.args);
        // Names the row by its first two words; a row of one word has no second to read.
        const std::string where = std::string(c.args[0]) + (c.args.size() > 1 ? std::string(" ") + c.args[1] : "");
        EXPECT_FALSE(r.ok()) << where;
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << where << " -> " << r.error;
        // The row with a real line break in its flag shows why this matters: the message has to
        // spell the break as a backslash and an n to stay on one line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << where << " -> " << r.error;
    }
}

TEST(CommandLine, FramesSayWhyTheyAreRefused) {
    // The rows also fix which reason wins. -1e16 is called negative, not too large; 1e999, beyond
    // what a double holds, is too large, yet a written "inf" is not a whole number. Exponents are
    // fine as long as the value is whole, so "3e2" means 300.
    const struct {
        const char* value;
        const char* says; // a part of the message, or "" when accepted
        int64_t frames;
    } cases[] = {
        {"1e16", "must be at most 1e15 frames", 0},
        {"99999999999999999999", "must be at most 1e15 frames", 0},
        {"1.5e300", "must be at most 1e15 frames", 0},
        {"-1e16", "must not be negative", 0},
        {"-99999999999999999999", "must not be negative", 0},
        {"1.5", "is not a whole number", 0},
        {"1e-3", "is not a whole number", 0},
        {"1e999", "must be at most 1e15 frames", 0},
        {"inf", "is not a whole number", 0},
        {"nan", "is not a whole number", 0},
        {"12frames", "is not a whole number", 0},
        {"1e15", "", 1'000'000'000'000'000},
        {"3e2", "", 300},
        {"1000000000000000", "", 1'000'000'000'000'000},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse({"--headless", "--frames", c.value});
        if (*c.says == '\0') {
            // Stops at the first wrongly refused value, since its options would mean nothing.
            ASSERT_TRUE(r.ok()) << c.value << " -> " << r.error;
            EXPECT_EQ(r.options.frames, c.frames) << c.value;
        } else {
            EXPECT_NE(r.error.find(c.says), std::string::npos) << c.value << " -> " << r.error;
        }
    }
}

// A search with rfind from position 0 can match only at the very start, so this is a prefix test;
// the space keeps a longer word from passing.
TEST(CommandLine, VersionNamesTheProgram) { EXPECT_EQ(VersionText().rfind("hideout ", 0), 0u) << VersionText(); }

TEST(CommandLine, HelpNamesEveryFlag) {
    const std::string help = HelpText();
    // The list is kept by hand, so a new flag is checked only once it is added here.
    for (const char* flag : {"--headless", "--scene",    "--seed",        "--seconds", "--frames",       "--dt",   "--input",
                             "--trace",    "--data-dir", "--services",    "--verbose", "--wait-network", "--fast", "--screenshot",
                             "--at",       "--size",     "--list-scenes", "--record",  "--version",      "--help", "-h"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
}

} // namespace
} // namespace hideout
