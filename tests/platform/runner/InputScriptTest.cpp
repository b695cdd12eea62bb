/*
 * Pins down how a text of one JSON object per line becomes a ScriptParseResult. Good input gives
 * actions in order of time, and bad input gives one error that starts with the source name and
 * line number, with no actions left over. The first half covers hand-written scripts, the key-name
 * callback and reading from a file. The second half covers recordings, which open with a header
 * line and add frame steps and raw input events to the same format. Most tests are tables whose
 * rows pair a line with the result or the piece of message expected.
 */
#include "platform/runner/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "support/TempDir.h"

namespace hideout {
namespace {

using Kind = ScriptAction::Kind;
using TouchKind = ScriptAction::TouchKind;

// Parses a text that should hold exactly one action. The checks here do not stop the test, as a
// function that returns a value cannot use ASSERT, so an empty result falls back to a default
// action instead of reading past the end of the vector.
ScriptAction ParseOne(const std::string& line) {
    ScriptParseResult r = ParseInputScript(line, "s.jsonl");
    EXPECT_TRUE(r.ok()) << line << " -> " << r.error;
    EXPECT_EQ(r.actions.size(), 1u) << line;
    return r.actions.empty() ? ScriptAction{} : r.actions[0];
}

TEST(InputScript, ReadsEveryKindOfAction) {
    // A joystick line without "for" is held without end, stored as an infinite duration. A key or
    // a drag without "for" gets 0 instead.
    const double held = std::numeric_limits<double>::infinity();
    // Each row lists all the compared fields, also those its action does not use, so a value that
    // leaks into the wrong field fails the test. Unused fields are expected at zero, empty or
    // TouchKind::Down.
    const struct {
        const char* line;
        Kind kind;
        double t;
        std::string target;
        double x, y, x1, y1, duration;
        int finger;
        TouchKind touch;
        float scroll;
    } cases[] = {
        {R"({"t":1,"tap":"PlayButton"})", Kind::Tap, 1, "PlayButton", 0, 0, 0, 0, 0, 0, TouchKind::Down, 0},
        {R"({"t":2,"joystick":[0.5,-1],"for":1.5})", Kind::Joystick, 2, "", 0.5, -1, 0, 0, 1.5, 0, TouchKind::Down, 0},
        {R"({"t":2,"joystick":[0,1]})", Kind::Joystick, 2, "", 0, 1, 0, 0, held, 0, TouchKind::Down, 0},
        {R"({"t":3,"key":"L"})", Kind::Key, 3, "L", 0, 0, 0, 0, 0, 0, TouchKind::Down, 0},
        {R"({"key":"Space","for":0.25,"t":0})", Kind::Key, 0, "Space", 0, 0, 0, 0, 0.25, 0, TouchKind::Down, 0},
        {R"({"t":4,"touch":"down","x":10,"y":20.5})", Kind::Touch, 4, "", 10, 20.5, 0, 0, 0, 0, TouchKind::Down, 0},
        {R"({"t":4,"touch":"move","x":-3,"y":0,"finger":9})", Kind::Touch, 4, "", -3, 0, 0, 0, 0, 9, TouchKind::Move, 0},
        {R"({"t":4,"touch":"up","x":1,"y":2,"finger":0})", Kind::Touch, 4, "", 1, 2, 0, 0, 0, 0, TouchKind::Up, 0},
        {R"({"t":5,"drag":[[1,2],[300,400]],"for":0.5,"finger":1})", Kind::Drag, 5, "", 1, 2, 300, 400, 0.5, 1, TouchKind::Down,
         0},
        {R"({"t":5,"drag":[[1,2],[3,4]]})", Kind::Drag, 5, "", 1, 2, 3, 4, 0, 0, TouchKind::Down, 0},
        {R"({"t":6,"scroll":-1.5})", Kind::Scroll, 6, "", 0, 0, 0, 0, 0, 0, TouchKind::Down, -1.5f},
        {R"({"t":6.5,"text":"ff8800"})", Kind::Text, 6.5, "ff8800", 0, 0, 0, 0, 0, 0, TouchKind::Down, 0},
        {R"(  {"t":7.25,"quit":true}  )", Kind::Quit, 7.25, "", 0, 0, 0, 0, 0, 0, TouchKind::Down, 0},
    };
    for (const auto& c : cases) {
        const ScriptAction a = ParseOne(c.line);
        EXPECT_EQ(a.kind, c.kind) << c.line;
        // Exact comparison works for these numbers because the same decimal text gives the same
        // double in the script and in the table.
        EXPECT_EQ(a.t, c.t) << c.line;
        EXPECT_EQ(a.target, c.target) << c.line;
        EXPECT_EQ(a.x, c.x) << c.line;
        EXPECT_EQ(a.y, c.y) << c.line;
        EXPECT_EQ(a.x1, c.x1) << c.line;
        EXPECT_EQ(a.y1, c.y1) << c.line;
        EXPECT_EQ(a.duration, c.duration) << c.line;
        EXPECT_EQ(a.finger, c.finger) << c.line;
        EXPECT_EQ(a.touch, c.touch) << c.line;
        EXPECT_EQ(a.scroll, c.scroll) << c.line;
        EXPECT_EQ(a.line, 1) << c.line;
    }
}

TEST(InputScript, SkipsCommentsAndBlankLinesAndSortsStably) {
    const std::string text =
        "# a match\r\n"
        "\n"
        "{\"t\":2,\"tap\":\"B\"}\r\n"
        "   // later\n"
        "{\"t\":1,\"tap\":\"A\"}\n"
        "  \t \n"
        "{\"t\":2,\"key\":\"L\"}\n"
        "{\"t\":0,\"tap\":\"First\"}"; // no final newline
    const ScriptParseResult r = ParseInputScript(text, "s.jsonl");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.actions.size(), 4u);
    EXPECT_EQ(r.actions[0].target, "First");
    EXPECT_EQ(r.actions[0].line, 8);
    EXPECT_EQ(r.actions[1].target, "A");
    EXPECT_EQ(r.actions[1].line, 5);
    EXPECT_EQ(r.actions[2].target, "B");
    EXPECT_EQ(r.actions[2].line, 3);
    EXPECT_EQ(r.actions[3].target, "L");
    EXPECT_EQ(r.actions[3].line, 7);
}

TEST(InputScript, RejectsBadLinesNamingTheFirst) {
    // Some rows fail for less obvious reasons. 1e999 is too large for a double, while 1e39 fits a
    // double but not the float that holds a scroll amount. In the NaN row the brace, the quoted t
    // and the colon fill columns 1 to 5, so the error is at column 6. The byte 0xFF can never
    // occur in UTF-8.
    const struct {
        const char* line;
        const char* mention;
    } cases[] = {
        {R"({"t":1,"tap":"A","x":3})", "unknown member \"x\""},
        {R"({"t":1,"joystick":[0,0],"fro":1})", "unknown member \"fro\""},
        {R"({"t":1,"tap":"A","key":"L"})", "two actions"},
        {R"({"t":1,"tap":"A","tap":"B"})", "\"tap\" given twice"},
        {R"({"t":1,"t":2,"tap":"A"})", "\"t\" given twice"},
        {R"({"tap":"A"})", "missing \"t\""},
        {R"({"t":1})", "no action"},
        {R"({"t":-1,"tap":"A"})", "\"t\" must not be negative"},
        {R"({"t":"1","tap":"A"})", "\"t\" must be a number"},
        {R"({"t":NaN,"tap":"A"})", "invalid JSON at column 6"},
        {R"({"t":1e999,"tap":"A"})", "out of range"},
        {R"({"t":1,"scroll":1e39})", "\"scroll\" is out of range"},
        {R"({"t":1,"text":""})", "\"text\" must be a text"},
        {R"({"t":1,"text":["a"]})", "\"text\" must be a text"},
        {R"({"t":1,"text":"a","for":1})", "unknown member"},
        {R"({"t":1,"touch":"down","x":1,"y":2,"finger":10})", "\"finger\""},
        {R"({"t":1,"touch":"down","x":1,"y":2,"finger":-1})", "\"finger\""},
        {R"({"t":1,"touch":"down","x":1,"y":2,"finger":1.5})", "\"finger\""},
        {R"({"t":1,"touch":"press","x":1,"y":2})", "\"touch\" must be"},
        {R"({"t":1,"touch":"down","x":1})", "\"x\" and \"y\""},
        {R"({"t":1,"joystick":[1.01,0]})", "\"joystick\" must be from -1 to 1"},
        {R"({"t":1,"joystick":[1]})", "\"joystick\" must be [x, y]"},
        {R"({"t":1,"joystick":[0,0],"for":-1})", "\"for\" must not be negative"},
        // Times past what the runner's clock can count: the run would last 0 frames or forever.
        {R"({"t":1.5e17,"tap":"A"})", "\"t\" must be at most 1e9 seconds"},
        {R"({"t":1e15,"tap":"A"})", "\"t\" must be at most 1e9 seconds"},
        {R"({"t":1,"key":"L","for":1e15})", "\"for\" must be at most 1e9 seconds"},
        {R"({"t":1,"key":"L","for":"long"})", "\"for\" must be a number"},
        {R"({"t":1,"key":""})", "\"key\" must be a key name"},
        {R"({"t":1,"tap":7})", "\"tap\" must be an object name"},
        {R"({"t":1,"drag":[[0,0]]})", "\"drag\" must be"},
        {R"({"t":1,"drag":[[0,0],[1,"a"]]})", "\"drag\" must be a number"},
        {R"({"t":1,"quit":false})", "\"quit\" must be true"},
        {R"({"t":1,"tap":"A"} {"t":2,"tap":"B"})", "invalid JSON"},
        {R"({"t":1,"tap":"A",})", "invalid JSON"},
        {R"([1,2])", "one JSON object"},
        {"{\"t\":1,\"tap\":\"\xff\"}", "invalid JSON"},
    };
    for (const auto& c : cases) {
        // Puts the tested line third, after a comment and a good action, and adds another bad line
        // after it. The error must therefore say 3: a parser that skipped comments in its count
        // would say 2, and one that kept the last error would say 4.
        const std::string text = std::string("# header\n{\"t\":0,\"tap\":\"Ok\"}\n") + c.line + "\n{\"t\":1,\"bad\":1}\n";
        const ScriptParseResult r = ParseInputScript(text, "match.jsonl");
        EXPECT_TRUE(r.actions.empty()) << c.line;
        EXPECT_EQ(r.error.rfind("match.jsonl:3: ", 0), 0u) << c.line << " -> " << r.error;
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << c.line << " -> " << r.error;
    }
}

// The JSON reader stops at a NUL byte and skips a byte-order mark at the start of what it reads.
TEST(InputScript, RefusesNulBytesAndByteOrderMarksPastTheStart) {
    // These three bytes are the byte-order mark in UTF-8.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string ok = "{\"t\":0,\"tap\":\"Ok\"}\n";
    // Strings with a NUL inside need an explicit length, as the literal would otherwise end at the
    // NUL. In the first row the object takes 17 bytes, the NUL is at column 18 and the second
    // object with its line break adds 16, which makes 34. Without the refusal, the bad second
    // object would go unnoticed.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {ok + std::string("{\"t\":1,\"tap\":\"A\"}\0{\"t\":2,\"bad\":1}\n", 34), "s.jsonl:2: a NUL byte at column 18"},
        {ok + std::string("{\"t\":1,\"tap\":\"A\0B\"}\n", 21), "s.jsonl:2: a NUL byte at column 16"},
        {ok + bom + "{\"t\":1,\"tap\":\"A\"}\n", "s.jsonl:2: a byte-order mark is allowed only at the start of the file"},
        {ok + "  " + bom + "{\"t\":1,\"tap\":\"A\"}\n", "s.jsonl:2: a byte-order mark is allowed only at the start of the file"},
    };
    // Compares the whole message, so the line, the column and the wording are all fixed here.
    for (const auto& c : cases) EXPECT_EQ(ParseInputScript(c.text, "s.jsonl").error, c.error);

    // The same mark as the very first bytes is accepted, and the action behind it is still read.
    const ScriptParseResult first = ParseInputScript(bom + ok, "s.jsonl");
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.actions.size(), 1u);
}

// Errors that repeat the script's text show it escaped and shortened, on one line.
TEST(InputScript, QuotesOutsideTextEscapedAndShort) {
    // Ten million bytes, so a message that repeated the name in full would be huge. Only the first
    // 80 bytes are shown, followed by the full length.
    const std::string longName(10'000'000, 'k');
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"{\"t\":1,\"tap\":\"A\",\"\\u001b[31mred\\n\":1}", "s.jsonl:1: unknown member \"\\u001b[31mred\\n\" for a tap action"},
        {"{\"t\":1,\"key\":\"\\u009b2J\"}", "s.jsonl:1: unknown key \"\\u009b2J\""},
        {"{\"t\":1,\"tap\":\"A\",\"" + longName + "\":1}",
         "s.jsonl:1: unknown member \"" + std::string(80, 'k') + "\"... (10000000 bytes) for a tap action"},
    };
    for (const auto& c : cases) {
        // The callback refuses every name, which makes the key row fail. The other two rows are
        // taps and fail on their unknown member.
        const std::string error = ParseInputScript(c.line, "s.jsonl", [](std::string_view) { return false; }).error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, KeyNamesAreCheckedByTheCallback) {
    // The callback decides which key names exist, and the parser turns its refusal into an
    // ordinary error with a line number.
    auto known = [](std::string_view k) { return k == "L" || k == "Space"; };
    EXPECT_TRUE(ParseInputScript(R"({"t":0,"key":"Space"})", "s", known).ok());
    const ScriptParseResult r = ParseInputScript("\n{\"t\":0,\"key\":\"Spcae\"}", "s", known);
    EXPECT_EQ(r.error, "s:2: unknown key \"Spcae\"");
}

TEST(InputScript, ReadsAFileAndNamesItInErrors) {
    test::TempDir dir;
    const auto file = dir / "script.jsonl";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the parser opens the file.
    std::ofstream(file) << "{\"t\":0.5,\"tap\":\"Go\"}\n{\"t\":1,\"tap\":\"Go\",\"for\":1}\n";
    const ScriptParseResult bad = ParseInputScriptFile(file);
    // For a file, the full path stands where the other tests see the name they passed in.
    EXPECT_EQ(bad.error, file.string() + ":2: unknown member \"for\" for a tap action");

    // Opening the same path again empties it first, so the bad second line is gone.
    std::ofstream(file) << "{\"t\":0.5,\"tap\":\"Go\"}\n";
    const ScriptParseResult good = ParseInputScriptFile(file);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.actions.size(), 1u);

    // Each way a file can fail is told as it is.
    EXPECT_EQ(ParseInputScriptFile(dir / "missing.jsonl").error, (dir / "missing.jsonl").string() + ": no such input script");
    // A folder exists but is not a script, so it gets its own message rather than the one for a
    // missing file.
    EXPECT_EQ(ParseInputScriptFile(dir.path()).error,
              dir.path().string() + ": the input script must be a regular file (is a folder)");
    // /dev/null can be opened and reads as empty, so without the check for a regular file it would
    // pass for a script with no actions.
    EXPECT_EQ(ParseInputScriptFile("/dev/null").error, "/dev/null: the input script must be a regular file (not a regular file)");
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

// The header that makes a text a recording. It has no line break at its end, so each user has to
// add one before the next line.
constexpr const char* kHeader = R"({"t":0,"recording":{"seed":7,"scene":"House","size":[800,600]}})";

TEST(InputScript, RecordingKeepsItsHeaderFramesAndRawActions) {
    // The raw string begins with a line break, which ends the header line. Times follow the steps:
    // the first dt of 0.5 leads to the events at 0.5, and 0.5 + 1.75 gives 2.25, the time of the
    // quit.
    const std::string text = std::string(kHeader) + R"(
{"t":0,"dt":0.5}
{"t":0.5,"key":"W","state":"down"}
{"t":0.5,"mouse":[10,20],"delta":[1,-2]}
{"t":0.5,"button":1,"state":"up"}
{"t":0.5,"touch":"cancel","x":0,"y":0,"finger":10}
{"t":0.5,"pad":"DPadUp","state":"down"}
{"t":0.5,"pad":"RightY","value":-0.25}
{"t":0.5,"gamepad":"connected"}
{"t":0.5,"screen":[640,480]}
{"t":0.5,"focus":false}
{"t":0.5,"text":"é"}
{"t":0.5,"scroll":[1,-1]}
{"t":0.5,"dt":1.75}
{"t":2.25,"quit":"window closed"})";
    const ScriptParseResult r = ParseInputScript(text, "rec.jsonl");
    ASSERT_TRUE(r.ok()) << r.error;
    // Stops the test if there is no header, because the next lines look inside it.
    ASSERT_TRUE(r.recording);
    EXPECT_EQ(r.recording->seed, 7u);
    EXPECT_EQ(r.recording->scene, "House");
    EXPECT_EQ(r.recording->width, 800);
    // The dt lines land in frameSteps and not among the actions, so the 14 lines after the header
    // give 2 steps and 12 actions.
    EXPECT_EQ(r.frameSteps, (std::vector<double>{0.5, 1.75}));
    using K = ScriptAction::Kind;
    std::vector<K> kinds;
    for (const auto& a : r.actions) kinds.push_back(a.kind);
    // Eleven of the actions share time 0.5, so this also checks that recorded events keep their
    // file order.
    EXPECT_EQ(kinds, (std::vector<K>{K::Key, K::Mouse, K::Button, K::Touch, K::Pad, K::Pad, K::Gamepad, K::Screen, K::Focus,
                                     K::Text, K::Scroll, K::Quit}));
    EXPECT_EQ(r.actions[0].state, ScriptAction::State::Down);
    EXPECT_TRUE(r.actions[1].hasDelta);
    // The second number of "delta" is stored in y1, the field that holds the end point's y for a
    // drag.
    EXPECT_EQ(r.actions[1].y1, -2);
    EXPECT_EQ(r.actions[3].touch, ScriptAction::TouchKind::Cancel);
    EXPECT_EQ(r.actions[3].finger, 10); // the taps' finger is allowed in a recording
    // A pad line takes one of two forms, a button with a "state" or an axis with a "value", and
    // padAxis tells which was read.
    EXPECT_FALSE(r.actions[4].padAxis);
    EXPECT_TRUE(r.actions[5].padAxis);
    EXPECT_EQ(r.actions[5].value, -0.25);
    // A focus line uses the same state field as keys, and false is stored as Up.
    EXPECT_EQ(r.actions[8].state, ScriptAction::State::Up);
    EXPECT_EQ(r.actions[9].target, "é");
    // A recorded scroll may be a pair, whose first number goes to scrollX. The single number of a
    // plain script goes to scroll.
    EXPECT_EQ(r.actions[10].scrollX, 1.0f);
    // The reason for quitting is kept in target, which stays empty for a plain "quit":true.
    EXPECT_EQ(r.actions[11].target, "window closed");
}

TEST(InputScript, ARecordingCutShortByAStoppedRunReplaysUpToItsLastWholeLine) {
    const std::string frames = std::string(kHeader) + "\n" + R"({"t":0,"dt":0.5}
{"t":0.5,"key":"W","state":"down"}
{"t":0.5,"dt":0.5}
)";
    // Stops in the middle of an array and has no line break, as if writing had ended there. The
    // parser drops it without an error, so the result holds just what the four lines before it
    // gave.
    const std::string cut = R"({"t":1.0,"mouse":[10,2)";
    const ScriptParseResult r = ParseInputScript(frames + cut, "rec.jsonl");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.frameSteps, (std::vector<double>{0.5, 0.5}));
    ASSERT_EQ(r.actions.size(), 1u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Key);

    // Only a recording's unterminated last line that is not JSON counts as cut short.
    const struct {
        // The dt row has no line break at its end either, but it is complete JSON, so its zero is
        // reported instead of being dropped. The last row breaks off just like the cut line but
        // has no header, so it stays an error.
        std::string text;
        const char* mention;
    } bad[] = {
        {frames + cut + "\n", "rec.jsonl:5: invalid JSON"},                                                   // a whole bad line
        {frames + cut + "\n" + R"({"t":1.0,"dt":0.5})", "rec.jsonl:5: invalid JSON"},                         // not the last
        {frames + R"({"t":1.0,"mouse":[10,2]})" + "x", "rec.jsonl:5: invalid JSON"},                          // not a cut line
        {frames + R"({"t":1.0,"dt":0})", "rec.jsonl:5: \"dt\" must be above 0"},                              // JSON, a bad value
        {R"({"t":0,"tap":"Play"})" + std::string("\n") + R"({"t":1,"tap":"Pl)", "rec.jsonl:2: invalid JSON"}, // no recording
    };
    for (const auto& c : bad) {
        const ScriptParseResult b = ParseInputScript(c.text, "rec.jsonl");
        EXPECT_FALSE(b.ok()) << c.text;
        EXPECT_NE(b.error.find(c.mention), std::string::npos) << c.text << " -> " << b.error;
    }
}

TEST(InputScript, RejectsBadRecordedLines) {
    const struct {
        // A std::string because some rows join two lines. Order matters in those: a header after
        // an action is refused, and so is a second header.
        std::string text;
        const char* mention;
    } cases[] = {
        {R"({"t":0,"dt":0.1})", "belong to a recording"},
        {std::string(R"({"t":0,"tap":"A"})") + "\n" + kHeader, "must come first"},
        {std::string(kHeader) + "\n" + kHeader, "second \"recording\""},
        {R"({"t":0,"recording":{"seed":-1,"scene":"House","size":[8,8]}})", "\"seed\""},
        {R"({"t":0,"recording":{"seed":1,"scene":"House","size":[0,8]}})", "out of range"},
        {R"({"t":0,"recording":{"seed":1,"scene":"House","size":[8,8],"prefs":1}})", "unknown member \"prefs\""},
        {std::string(kHeader) + "\n" + R"({"t":0,"dt":0})", "\"dt\" must be above 0"},
        {std::string(kHeader) + "\n" + R"({"t":0,"dt":0.1,"key":"W"})", "beside \"dt\""},
        {R"({"t":0,"key":"W","state":"down","for":1})", "cannot be used together"},
        {R"({"t":0,"key":"W","state":"held"})", "\"state\" must be"},
        {R"({"t":0,"button":5,"state":"down"})", "\"button\" must be"},
        {R"({"t":0,"button":0})", "missing \"state\""},
        {R"({"t":0,"pad":"Z"})", "unknown gamepad button"},
        {R"({"t":0,"pad":"LeftX"})", "needs a \"value\""},
        {R"({"t":0,"pad":"LeftX","value":2})", "\"value\" must be from -1 to 1"},
        {R"({"t":0,"pad":"A","value":1})", "not \"value\""},
        {R"({"t":0,"gamepad":"on"})", "\"gamepad\" must be"},
        {R"({"t":0,"screen":[0,10]})", "out of range"},
        {R"({"t":0,"release":false})", "\"release\" must be true"},
        {R"({"t":0,"focus":1})", "true or false"},
        {R"({"t":0,"quit":""})", "\"quit\" must be true or the reason"},
    };
    for (const auto& c : cases) {
        const ScriptParseResult r = ParseInputScript(c.text, "rec.jsonl");
        EXPECT_FALSE(r.ok()) << c.text;
        // A failure must clear all three parts of the result. This matters most in the rows that
        // begin with a valid header, which was read before the error came up.
        EXPECT_TRUE(r.actions.empty() && r.frameSteps.empty() && !r.recording) << c.text;
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << c.text << " -> " << r.error;
    }
}

} // namespace
} // namespace hideout
