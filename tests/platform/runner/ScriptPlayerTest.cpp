/*
 * Checks when and in what order a ScriptPlayer passes a script's actions to a ScriptSink. Each
 * test parses a short script, calls Advance with chosen times and compares the calls noted by a
 * sink that writes each one as text. Advance takes the current time rather than a step, so a test
 * can jump ahead or repeat a time. Timed actions start with one call and end with another in a
 * later Advance, and much of the file is about when that second call comes or is dropped.
 */
#include "platform/runner/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <string>
#include <vector>

namespace hideout {
namespace {

// Writes each call as one short line.
struct RecordingSink : ScriptSink {
    // Every override appends here, so one list shows the order across all kinds of calls.
    std::vector<std::string> calls;
    void Tap(const std::string& target) override { calls.push_back("tap " + target); }
    void SetJoystick(float x, float y) override { calls.push_back("joystick " + Num(x) + " " + Num(y)); }
    void Key(const std::string& name, bool down) override { calls.push_back("key " + name + (down ? " down" : " up")); }
    void Touch(int finger, ScriptAction::TouchKind kind, double x, double y) override {
        // Whatever is neither Down nor Move is written as "up", so a Cancel would look like an up
        // here.
        const char* k = kind == ScriptAction::TouchKind::Down ? "down" : kind == ScriptAction::TouchKind::Move ? "move" : "up";
        calls.push_back("touch " + std::to_string(finger) + " " + k + " " + Num(x) + " " + Num(y));
    }
    void Scroll(float amount) override { calls.push_back("scroll " + Num(amount)); }
    void Text(const std::string& utf8) override { calls.push_back("text " + utf8); }
    void Quit() override { calls.push_back("quit"); }

    // %g prints at most six significant digits and drops trailing zeros. So 1.0 becomes "1", and
    // tiny rounding errors in a drag's position do not show in the compared text.
    static std::string Num(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    // The calls since the last Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

// Goes through the real parser, so the player gets actions already sorted by time. A script that
// fails to parse marks the test as failed, and the player then starts without actions.
ScriptPlayer PlayerFor(const std::string& script) {
    ScriptParseResult r = ParseInputScript(script, "s");
    EXPECT_TRUE(r.ok()) << r.error;
    return ScriptPlayer(std::move(r.actions));
}

TEST(ScriptPlayer, KeyHeldForHalfASecondOverSummedFrames) {
    ScriptPlayer player = PlayerFor(R"({"t":0.5,"key":"L","for":0.5})");
    RecordingSink sink;
    double time = 0;
    // -1 means the call never came, which no frame number can be mistaken for.
    int downFrame = -1, upFrame = -1;
    // Runs to 90 frames, 1.5 seconds, to go well past the release due at 0.5 + 0.5 = 1 second.
    for (int frame = 0; frame <= 90; ++frame) {
        player.Advance(time, sink);
        // The condition picks which variable gets the frame number. A repeated call would
        // overwrite the earlier frame, so a second press or release would show up as a wrong
        // number.
        for (const auto& c : sink.Take()) (c == "key L down" ? downFrame : upFrame) = frame;
        time += 1.0 / 60;
    }
    // Summed frame times fall a hair short of 0.5 and 1.0; the press must not slip a frame.
    EXPECT_EQ(downFrame, 30);
    // At 60 frames a second, 0.5 seconds is frame 30 and 1 second is frame 60.
    EXPECT_EQ(upFrame, 60);
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, ReleaseNeverSharesThePressAdvance) {
    ScriptPlayer player = PlayerFor(R"({"t":1,"key":"L"}
{"t":1,"key":"K","for":0.01}
{"t":1,"drag":[[0,0],[10,10]],"for":0.01})");
    RecordingSink sink;
    // Time 5 is past both the presses and the releases, as after one very long frame. Only the
    // presses may come now, or a game that looks at its input once a frame would miss them.
    player.Advance(5, sink);
    EXPECT_EQ(sink.Take(), (Calls{"key L down", "key K down", "touch 0 down 0 0"}));
    EXPECT_FALSE(player.Finished());
    player.Advance(5, sink);
    // The time has not moved, yet the releases come, because a new Advance is all they wait for.
    // The drag ends at its end point without any move in between.
    EXPECT_EQ(sink.Take(), (Calls{"key L up", "key K up", "touch 0 up 10 10"}));
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, DragInterpolatesFromStartToEnd) {
    ScriptPlayer player = PlayerFor(R"({"t":1,"drag":[[100,200],[300,100]],"for":1,"finger":2})");
    RecordingSink sink;
    // Nothing comes at 0.5, before the start. At 1.25 a quarter of the drag is done: x is 100 +
    // 200 * 0.25 = 150 and y is 200 - 100 * 0.25 = 175. At 2 the finger goes up at the end point
    // without a last move, and 2.5 adds nothing.
    for (double t : {0.5, 1.0, 1.25, 1.5, 1.999, 2.0, 2.5}) player.Advance(t, sink);
    EXPECT_EQ(sink.Take(), (Calls{"touch 2 down 100 200", "touch 2 move 150 175", "touch 2 move 200 150",
                                  "touch 2 move 299.8 100.1", "touch 2 up 300 100"}));
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, JoystickIsReleasedWhenItsTimeIsUp) {
    ScriptPlayer player = PlayerFor(R"({"t":0,"joystick":[1,-0.5],"for":1.5})");
    RecordingSink sink;
    player.Advance(0, sink);
    EXPECT_EQ(sink.Take(), (Calls{"joystick 1 -0.5"}));
    // A held joystick is sent once and not repeated on each Advance. The release at 1.5 then comes
    // as a direction of 0 0.
    player.Advance(1.4, sink);
    EXPECT_TRUE(sink.Take().empty());
    EXPECT_FALSE(player.Finished());
    player.Advance(1.5, sink);
    EXPECT_EQ(sink.Take(), (Calls{"joystick 0 0"}));
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, NewJoystickDirectionCancelsTheOldRelease) {
    ScriptPlayer player = PlayerFor(R"({"t":0,"joystick":[1,0],"for":2}
{"t":1,"joystick":[0,1]})");
    RecordingSink sink;
    // The first direction would end at 2, but the one at 1 replaces it, so no 0 0 may come at 2
    // and stop the new movement. The second has no "for" and is never released, and that endless
    // hold does not keep the player from being finished.
    for (double t : {0.0, 1.0, 2.0, 3.0}) player.Advance(t, sink);
    EXPECT_EQ(sink.Take(), (Calls{"joystick 1 0", "joystick 0 1"}));
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, RepressingAHeldKeyKeepsItDownUntilTheLaterEnd) {
    // W and w count as the same key. The second press moves the release from 1 to 0.5 + 1 = 1.5
    // and sends no second "down", and the release uses the name of the first press.
    ScriptPlayer player = PlayerFor(R"({"t":0,"key":"W","for":1}
{"t":0.5,"key":"w","for":1})");
    RecordingSink sink;
    for (double t : {0.0, 0.5, 1.0, 1.4}) player.Advance(t, sink);
    EXPECT_EQ(sink.Take(), (Calls{"key W down"}));
    player.Advance(1.5, sink);
    EXPECT_EQ(sink.Take(), (Calls{"key W up"}));
}

TEST(ScriptPlayer, SameTimeActionsComeOnceInFileOrder) {
    ScriptPlayer player = PlayerFor(R"({"t":1,"tap":"A"}
{"t":1,"scroll":2}
{"t":1,"text":"abc"}
{"t":0.5,"tap":"Early"}
{"t":1,"touch":"down","x":5,"y":6,"finger":3}
{"t":1,"tap":"B"}
{"t":2,"tap":"Late"})");
    RecordingSink sink;
    player.Advance(1, sink);
    // Repeats the time to show that actions already sent are not sent again.
    player.Advance(1, sink);
    EXPECT_EQ(sink.Take(), (Calls{"tap Early", "tap A", "scroll 2", "text abc", "touch 3 down 5 6", "tap B"}));
    EXPECT_FALSE(player.Finished());
    // The end is the time of the last action, even though it has not been sent yet.
    EXPECT_DOUBLE_EQ(player.EndTime(), 2);
}

TEST(ScriptPlayer, NothingAfterQuit) {
    ScriptPlayer player = PlayerFor(R"({"t":0,"key":"L","for":5}
{"t":1,"quit":true}
{"t":1,"tap":"After"})");
    RecordingSink sink;
    player.Advance(0, sink);
    player.Advance(1, sink);
    player.Advance(10, sink);
    // Quit ends everything: the tap on the next line is dropped although it shares time 1, and the
    // release of L, due at 5, is never sent. The player counts as finished all the same.
    EXPECT_EQ(sink.Take(), (Calls{"key L down", "quit"}));
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, EmptyScriptIsFinished) {
    // A player built without actions must accept Advance, and its end time is 0.
    ScriptPlayer player;
    RecordingSink sink;
    player.Advance(1, sink);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(player.EndTime(), 0);
}

} // namespace
} // namespace hideout
