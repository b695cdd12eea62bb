/*
 * Checks tweens and sequences by stepping a test engine through frames of 0.125 s and comparing
 * the driven value, the callback order and the number of active tweens. The fixture offers two
 * building blocks: one tween that moves a shared `value` in a straight line, and one that moves
 * nothing but logs its start and completion. Frame counts turn directly into time, with 8 frames
 * to the second. The tests cover clocks, delays, loops, sequences, killing, restarting, pausing
 * and failing callbacks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Binary-exact frame time: tween times and values compare exactly.
constexpr double kDt = 0.125;

// Has no behaviour of its own and serves only as a target to which tweens can be tied.
struct Holder : Component {};

struct TweenTest : ::testing::Test {
    std::vector<std::string> log; // outlives the engine's teardown
    float value = 0;
    test::TestEngine t{kDt};

    Tween Linear(float to, float duration) {
        // The getter supplies the start value when the tween starts, not when it is made. The
        // linear ease keeps progress proportional to time, so expected values follow from frame
        // counts.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration).SetEase(Ease::Linear);
    }
    Tween Logged(const std::string& name, float duration) {
        Tween tw = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, duration);
        tw.OnStart([this, name] { log.push_back(name + ":start"); });
        tw.OnComplete([this, name] { log.push_back(name + ":complete"); });
        return tw;
    }
};

TEST_F(TweenTest, MovesFromTheValueAtItsStartToTheEnd) {
    value = 2;
    Tween tw = Linear(4, 1);
    // Four frames are 0.5 s, half of the way from 2 to 4, hence 3.
    t.Frames(4);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_FLOAT_EQ(tw.elapsed(), 0.5f);
    EXPECT_TRUE(tw.isPlaying());
    t.Frames(4);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_FALSE(tw.isActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, GameTimeTweenStandsStillAtTimeScaleZeroWhileARealTimeOneCompletes) {
    float real = 0;
    bool realDone = false, gameDone = false;
    Tween game = Linear(1, 1).OnComplete([&] { gameDone = true; });
    // SetUpdate(true) puts this tween on real time, so 12 frames, or 1.5 s, finish it while the
    // game clock stands still.
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetUpdate(true).OnComplete([&] { realDone = true; });
    Time::setTimeScale(0);
    t.Frames(12);
    EXPECT_EQ(real, 1.0f);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(game.isPlaying());
    Time::setTimeScale(1);
    // The game tween gained nothing during the stop and still needs its full second, which is 8
    // frames.
    t.Frames(8);
    EXPECT_TRUE(gameDone);
}

TEST_F(TweenTest, DelayWaitsBeforeStartingAndReadsTheStartValueThen) {
    Tween tw = Linear(10, 1).SetDelay(0.5f).OnStart([this] { log.push_back("start"); });
    t.Frames(3);
    EXPECT_TRUE(log.empty());
    value = 6; // changed during the delay: the tween starts from here
    // The first frame completes the 0.5 s delay and the other four run half of the tween, from 6
    // to 8. The elapsed time leaves the delay out.
    t.Frames(1 + 4);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_FLOAT_EQ(tw.elapsed(), 0.5f);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // One loop lasts 1 s, or 8 frames. Ten frames are therefore 0.25 s into the second loop:
    // restarting gives 0.25, while going back from 1 gives 0.75.
    int frames;
    float value;
    bool active;
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    const LoopCase cases[] = {
        {"restart, in the second loop", 3, LoopType::Restart, 10, 0.25f, true},
        {"restart, done", 3, LoopType::Restart, 24, 1.0f, false},
        {"yoyo, on the way back", 2, LoopType::Yoyo, 10, 0.75f, true},
        {"yoyo, done after an even count", 2, LoopType::Yoyo, 16, 0.0f, false},
        {"yoyo, done after an odd count", 3, LoopType::Yoyo, 24, 1.0f, false},
        {"endless", -1, LoopType::Restart, 8 * 50 + 2, 0.25f, true},
    };
    for (const LoopCase& c : cases) {
        value = 0;
        Tween tw = Linear(1, 1).SetLoops(c.loops, c.type);
        t.Frames(c.frames);
        EXPECT_FLOAT_EQ(value, c.value) << c.name;
        EXPECT_EQ(tw.isActive(), c.active) << c.name;
        // Some cases are still running here and would go on writing to `value` during the next
        // one.
        tw.Kill();
    }
}

TEST_F(TweenTest, CompleteEndsAnEndlessTweenWithItsCurrentLoop) {
    bool done = false;
    Tween tw = Linear(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { done = true; });
    t.Frames(12); // in the second loop, on the way back
    tw.Complete();
    EXPECT_TRUE(done);
    // The second yoyo loop runs from 1 back to 0, so completing it lands on 0 and not on the
    // tween's end value.
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tw.isActive());
}

TEST_F(TweenTest, SequenceRunsItsItemsAndCallbacksInTimelineOrder) {
    Sequence seq = Sequence::Create();
    seq.Append(Logged("a", 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([this] { log.push_back("callback"); })
        .Append(Logged("b", 0.5f))
        .Join(Logged("joined", 0.25f))
        .Insert(0.125f, Logged("inserted", 0.125f))
        .PrependInterval(0.5f)
        .OnStart([this] { log.push_back("seq:start"); })
        .OnComplete([this] { log.push_back("seq:complete"); });
    // Without the prepended interval, "a" runs from 0 to 0.5, the callback falls at 0.75, "b" runs
    // from 0.75 to 1.25, "joined" from 0.75 to 1 and "inserted" from 0.125 to 0.25. Prepending 0.5
    // s shifts them all, which gives 1.75 s, or 14 frames.
    EXPECT_FLOAT_EQ(seq.duration(), 1.75f);
    // Three frames are 0.375 s, still inside the prepended interval, so only the sequence itself
    // has started.
    t.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"seq:start"}));
    t.Frames(11);
    // "b" and "joined" start at the same time, and the one added first is reported first.
    const std::vector<std::string> expected = {"seq:start",       "a:start",    "inserted:start", "inserted:complete",
                                               "a:complete",      "callback",   "b:start",        "joined:start",
                                               "joined:complete", "b:complete", "seq:complete"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, SequenceJumpedOverInOneStepStillFiresEverythingInOrder) {
    Sequence seq = Sequence::Create();
    seq.Append(Logged("a", 0.25f)).AppendCallback([this] { log.push_back("callback"); }).Append(Logged("b", 0.25f));
    // No frame has run yet, so this single step passes over both items and the callback, which
    // must still fire one by one.
    seq.Complete();
    const std::vector<std::string> expected = {"a:start", "a:complete", "callback", "b:start", "b:complete"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(seq.isActive());
}

TEST_F(TweenTest, SequenceLoopsReplayItsItemsFromTheirStartValues) {
    Sequence seq = Sequence::Create();
    int calls = 0;
    seq.Append(Linear(1, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(3);
    t.Frames(6); // 0.25 s into the second loop
    // Halfway through the second loop. The item runs again from its recorded start of 0, not from
    // the 1 that the first loop left behind.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(calls, 1);
    // The three loops take 1.5 s, or 12 frames. Running to 26 shows that the callback does not
    // fire a fourth time.
    t.Frames(20);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ItemsCannotJoinAStartedSequenceOrTwoSequences) {
    Log::Capture capture;
    Tween shared = Linear(1, 1);
    Sequence first = Sequence::Create();
    first.Append(shared);
    Sequence second = Sequence::Create();
    // `shared` already belongs to `first`, so it is refused with a log line and `second` stays
    // empty.
    second.Append(shared);
    EXPECT_EQ(second.duration(), 0.0f);
    // This frame starts `first`. The later Append is refused with the second log line, and the
    // duration stays at 1.
    t.Frames(1);
    first.Append(Linear(2, 1));
    EXPECT_FLOAT_EQ(first.duration(), 1.0f);
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST_F(TweenTest, KillByIdOrTargetSkipsCallbacksUnlessCompleting) {
    Holder* holder = GameObject::Create("Holder")->AddComponent<Holder>();
    bool byIdDone = false, byTargetDone = false, completedDone = false;
    float completed = 0;
    Linear(1, 1).SetId("fade").OnComplete([&] { byIdDone = true; });
    Tween targeted = Linear(1, 1).SetTarget(holder).OnComplete([&] { byTargetDone = true; });
    Tweens::To([&] { return completed; }, [&](float v) { completed = v; }, 5.0f, 1.0f).SetId("jump").OnComplete([&] {
        completedDone = true;
    });
    t.Frames(2);
    EXPECT_TRUE(Tweens::IsTweening("fade"));
    EXPECT_TRUE(Tweens::IsTweening(holder));
    EXPECT_EQ(Tweens::activeCount(), 3);
    EXPECT_EQ(Tweens::Kill("fade"), 1);
    EXPECT_EQ(Tweens::Kill(holder), 1);
    // The second argument asks for completion: the value jumps to its end of 5 and OnComplete
    // runs. The two kills above leave their callbacks unrun.
    EXPECT_EQ(Tweens::Kill("jump", true), 1);
    EXPECT_EQ(Tweens::Kill(""), 0);
    EXPECT_FALSE(Tweens::IsTweening("fade"));
    EXPECT_FALSE(Tweens::IsTweening(holder));
    EXPECT_FALSE(targeted.isActive());
    t.Frames(10);
    EXPECT_FALSE(byIdDone);
    EXPECT_FALSE(byTargetDone);
    EXPECT_TRUE(completedDone);
    EXPECT_EQ(completed, 5.0f);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    struct Box : Component {
        float v = 0;
    };
    Box* box = GameObject::Create("Box")->AddComponent<Box>();
    Ref<Box> ref(box);
    int updates = 0;
    bool done = false;
    auto make = [&] {
        return Tweens::To([ref] { return ref->v; }, [ref](float v) { ref->v = v; }, 1.0f, 1.0f)
            .SetTarget(box)
            .OnUpdate([&] { ++updates; })
            .OnComplete([&] { done = true; });
    };
    // Makes one free tween and, below, one inside a sequence, both tied to the same object, so
    // both ways of losing a target are tried.
    make();
    Sequence seq = Sequence::Create();
    seq.Append(make()).AppendCallback([&] { log.push_back("after"); });
    t.Frames(2);
    Object::Destroy(box->gameObject());
    t.Frames(1); // gone at the end of this frame
    // Counted once the object is gone, so a single later update of either tween would show.
    const int before = updates;
    // These frames carry the sequence past its item's 1 s slot, to the callback that follows.
    t.Frames(12);
    EXPECT_EQ(updates, before);
    EXPECT_FALSE(done);
    EXPECT_EQ(log, std::vector<std::string>{"after"}); // the sequence goes on without its item
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, KeptTweenRestartsByIdFromItsFirstStartValue) {
    // Without auto-kill a finished tween stays in the system, which is what lets Restart find it
    // by id later.
    Tween tw = Linear(1, 0.5f).SetId("icon").SetAutoKill(false);
    t.Frames(6);
    EXPECT_TRUE(tw.isComplete());
    EXPECT_TRUE(tw.isActive());
    // A finished tween that is kept is active but not running, and this query counts only running
    // ones.
    EXPECT_FALSE(Tweens::IsTweening("icon"));
    // Moves the value away from 0, so that a restart from the first start value can be told from
    // one that reads the current value.
    value = 0.75f;
    EXPECT_EQ(Tweens::Restart("icon"), 1);
    // Restart writes the start value at once, without waiting for a frame.
    EXPECT_EQ(value, 0.0f);
    t.Frames(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, PausedTweenHoldsItsPlace) {
    Tween tw = Linear(1, 1);
    t.Frames(2);
    tw.Pause();
    t.Frames(4);
    // Two frames gave 0.25 and the four paused ones added nothing. Two more after Play bring it to
    // 0.5.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(tw.isPlaying());
    tw.Play();
    t.Frames(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, FailingCallbackKillsOnlyItsTween) {
    Log::Capture capture;
    float other = 0;
    // Throws on its first update. The tween is then ended, so the message appears once and not on
    // each of the four frames, and the other tween still advances to 0.5.
    Linear(1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    t.Frames(4);
    EXPECT_EQ(capture.Count("Tween: a callback failed: boom"), 1);
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_EQ(Tweens::activeCount(), 1);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextFrame) {
    Linear(1, 0.25f).OnComplete([this] { Linear(0, 0.5f); });
    t.Frames(2);
    // The first tween ends on the second frame, and the one made in its callback must not advance
    // within that frame, so the value is still 1. The next frame covers a quarter of its 0.5 s,
    // which gives 0.75.
    EXPECT_EQ(value, 1.0f);
    t.Frames(1);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

} // namespace
} // namespace hideout
