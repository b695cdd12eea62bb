/*
 * Checks how an Animator plays a controller's states on a small rig: parameters, conditional and
 * timed transitions, cross-fades, clip events, speed scaling and bone writes. A fixture test fills
 * the shared controller, attaches the Animator, moves time through engine frames or Advance, then
 * reads back state names, parameters or bone transforms. Pose clips hold a constant yaw, so the
 * arm's angle shows directly how far a blend has come. Parameters and states go in before Attach,
 * because the Animator starts from what it finds there. Blend tree weights and rotation tracks are
 * also sampled alone, without an Animator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationEventListener.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// A clip that holds one bone at a yaw.
AnimationClipPtr Pose(const std::string& name, float yaw, bool loop = true, float length = 1.0f) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    // A single key at time 0 gives the same yaw at whatever time the clip is sampled, so length
    // and looping affect timing only.
    clip->Track("Arm").AddRotation(0, Quaternion::Euler(0, yaw, 0));
    return clip;
}

// Reads the arm's yaw in signed degrees. An angle-axis pair can express -90 as 90 about a downward
// axis, so the sign is taken from axis.y. This is only meaningful while the arm turns about y
// alone.
float ArmYaw(GameObject* rig) {
    Vector3 axis;
    float angle = 0;
    rig->transform()->Find("Arm")->localRotation().ToAngleAxis(angle, axis);
    return axis.y < 0 ? -angle : angle;
}

// Copies received events into a vector owned by the test. The pointer is dereferenced unchecked,
// so it must be set before an event can fire; Listen does so as it adds the component.
struct EventLog : Component, AnimationEventListener {
    std::vector<AnimationEvent>* events = nullptr;
    void OnAnimationEvent(const AnimationEvent& e) override { events->push_back(e); }
};

// Gives each test a rig with one child bone, Arm, and an empty controller. The constructor body
// runs after the members are initialised, so the engine already exists when the rig is created.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        rig = GameObject::Create("Rig");
        GameObject::Create("Arm", rig->transform());
        controller = std::make_shared<AnimatorController>();
    }
    // Adds the Animator once the controller is filled. Parameter defaults can be read straight
    // away, and play begins in the first state added, which is why the order of AddState calls
    // matters in these tests.
    Animator* Attach() {
        animator = rig->AddComponent<Animator>(controller);
        return animator;
    }
    void Listen() { rig->AddComponent<EventLog>()->events = &events; }

    std::vector<AnimationEvent> events; // outlives the engine
    // Each frame is 0.02 s, so Frames(5) is 0.1 s. Members are destroyed in reverse order, so this
    // must stay below the vector that the listener points to.
    test::TestEngine t{0.02};
    GameObject* rig = nullptr;
    AnimatorControllerPtr controller;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirTypesAndUnknownNamesWarnOnce) {
    controller->AddFloat("Speed", 1.5f).AddInt("Pose", 2).AddBool("Grounded", true).AddTrigger("Jump");
    controller->AddState("Idle", Pose("Idle", 0));
    Attach();
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(animator->GetInteger("Pose"), 2);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    animator->SetFloat("Speed", 4);
    // A parameter can be reached by name or by hash; setting through one and reading through the
    // other shows that both lead to the same value.
    animator->SetInteger(Animator::StringToHash("Pose"), 7);
    animator->SetBool("Grounded", false);
    animator->SetTrigger("Jump");
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Speed")), 4);
    EXPECT_EQ(animator->GetInteger("Pose"), 7);
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_TRUE(animator->GetBool("Jump"));
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->GetBool("Jump"));

    // Capturing starts after the valid calls, so just the five bad ones count. They leave three
    // lines: one for Nope although it is set twice, one for the type mismatch on Pose, and one for
    // Nowhere, shared by CrossFade and Play.
    Log::Capture log;
    animator->SetFloat("Nope", 1);
    animator->SetFloat("Nope", 2);
    animator->SetFloat("Pose", 3); // an int
    animator->CrossFade("Nowhere", 0.1f);
    animator->Play("Nowhere");
    EXPECT_EQ(log.Lines().size(), 3u);
    // The rejected calls change nothing: the int keeps its 7 and the current state stays.
    EXPECT_EQ(animator->GetInteger("Pose"), 7);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// Both transitions wait on the same trigger and take no time, so a trigger that stayed set would
// bounce the state: Air, Idle, Air, Idle over the four frames. Ending in Air shows that the first
// transition used it up. Setting it twice beforehand does not queue a second jump.
TEST_F(AnimatorTest, ATriggerIsConsumedByOneTransition) {
    controller->AddTrigger("Jump");
    controller->AddState("Idle", Pose("Idle", 0));
    controller->AddState("Air", Pose("Air", 0));
    controller->AddTransition("Idle", "Air", 0).When(Mode::If, "Jump");
    controller->AddTransition("Air", "Idle", 0).When(Mode::If, "Jump");
    Attach();
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    t.Frames(1);
    EXPECT_TRUE(animator->IsInState("Air"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    t.Frames(3);
    EXPECT_TRUE(animator->IsInState("Air"));
}

TEST_F(AnimatorTest, TransitionConditions) {
    struct Case {
        Type type;
        Mode mode;
        float value;
        float threshold;
        bool moves;
    } cases[] = {
        {Type::Float, Mode::Greater, 0.6f, 0.5f, true},
        {Type::Float, Mode::Greater, 0.5f, 0.5f, false},
        {Type::Float, Mode::Less, 0.4f, 0.5f, true},
        {Type::Float, Mode::Less, 0.5f, 0.5f, false},
        {Type::Int, Mode::Equals, 2, 2, true},
        {Type::Int, Mode::Equals, 3, 2, false},
        {Type::Int, Mode::NotEqual, 3, 2, true},
        {Type::Int, Mode::NotEqual, 2, 2, false},
        {Type::Int, Mode::Greater, 3, 2, true},
        {Type::Bool, Mode::If, 1, 0, true},
        {Type::Bool, Mode::If, 0, 0, false},
        {Type::Bool, Mode::IfNot, 0, 0, true},
        {Type::Bool, Mode::IfNot, 1, 0, false},
        {Type::Trigger, Mode::If, 1, 0, true},
        {Type::Trigger, Mode::If, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto ctl = std::make_shared<AnimatorController>();
        // Pushed directly because the type varies by row, while the Add helpers each fix one type.
        ctl->parameters.push_back({"p", c.type});
        ctl->AddState("A", Pose("A", 0));
        ctl->AddState("B", Pose("B", 0));
        ctl->AddTransition("A", "B", 0).When(c.mode, "p", c.threshold);
        auto* a = GameObject::Create("Case")->AddComponent<Animator>(ctl);
        switch (c.type) {
            case Type::Float:
                a->SetFloat("p", c.value);
                break;
            case Type::Int:
                a->SetInteger("p", static_cast<int>(c.value));
                break;
            case Type::Bool:
                a->SetBool("p", c.value != 0);
                break;
            case Type::Trigger:
                // SetTrigger can only raise the trigger, so a row with value 0 simply leaves it
                // unset.
                if (c.value != 0) a->SetTrigger("p");
                break;
        }
        // One step is enough: with a zero-length transition, B is already the current state when
        // Advance returns.
        a->Advance(0.02f);
        EXPECT_EQ(a->IsInState("B"), c.moves) << "mode " << int(c.mode) << " value " << c.value;
    }
}

// The clip is 1 s long, so seconds equal normalized time. At 0.7 the exit time of 0.75 is not
// reached; at 0.8 it is, and the transition leaves without needing a condition.
TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalizedTime) {
    controller->AddState("Land", Pose("Land", 0, false));
    controller->AddState("Idle", Pose("Idle", 0));
    controller->AddTransition("Land", "Idle", 0).ExitTime(0.75f);
    Attach();
    animator->Advance(0.7f);
    EXPECT_TRUE(animator->IsInState("Land"));
    EXPECT_NEAR(animator->normalizedTime(), 0.7f, 1e-5f);
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, CrossFadeBlendsByTheFadeWeight) {
    controller->AddState("Idle", Pose("Idle", 0));
    controller->AddState("Turn", Pose("Turn", 90));
    Attach();
    // Lets Idle write its pose first, so the fade starts from a known yaw of 0.
    t.Frames(1);
    EXPECT_NEAR(ArmYaw(rig), 0, 1e-3f);
    animator->CrossFade("Turn", 0.2f);
    t.Frames(5); // 0.1 s
    EXPECT_TRUE(animator->IsInTransition());
    // During a fade the outgoing state is still the current one and the target is the next one.
    // The target becomes current once the full 0.2 s, ten frames, has passed.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->nextStateName(), "Turn");
    EXPECT_NEAR(animator->transitionWeight(), 0.5f, 1e-4f);
    // Weight 0.1 / 0.2 = 0.5 between yaws 0 and 90 gives 45.
    EXPECT_NEAR(ArmYaw(rig), 45, 0.05f);
    t.Frames(5);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "Turn");
    EXPECT_NEAR(ArmYaw(rig), 90, 0.05f);
}

TEST_F(AnimatorTest, AnInterruptedFadeStartsFromThePoseAsItStood) {
    controller->AddState("A", Pose("A", 0));
    controller->AddState("B", Pose("B", 90));
    controller->AddState("C", Pose("C", -90));
    Attach();
    t.Frames(1);
    animator->CrossFade("B", 0.2f);
    t.Frames(5); // at 45
    animator->CrossFade("C", 0.2f);
    t.Frames(5); // halfway from 45 to -90
    // 45 + 0.5 * (-90 - 45) = -22.5. Fading from A's own pose would give -45 here and from B's 0,
    // so the value tells the three starting points apart.
    EXPECT_NEAR(ArmYaw(rig), -22.5f, 0.1f);
    t.Frames(5);
    EXPECT_EQ(animator->currentStateName(), "C");
    EXPECT_NEAR(ArmYaw(rig), -90, 0.05f);
}

TEST_F(AnimatorTest, ALoopingEventFiresOncePerCycleWithItsWeight) {
    auto walk = Pose("Walk", 0);
    walk->AddEvent(0.2f, "OnFootstep");
    controller->AddState("Walk", walk);
    Attach();
    Listen();
    // A frame boundary falls at about the event time, so the count of three also shows that one
    // crossing is not reported by two neighbouring frames.
    t.Seconds(3.0); // 150 frames of 0.02 s: cycles at 0.2, 1.2 and 2.2
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) {
        EXPECT_EQ(e.functionName, "OnFootstep");
        EXPECT_FLOAT_EQ(e.clipWeight, 1);
    }
}

// Speed 3 lies a quarter of the way from 2 to 6, hence 0.25 for run and 0.75 for walk. The same
// weights blend the lengths: 0.75 * 1 + 0.25 * 0.5 = 0.875 s. Each event sits halfway through its
// own clip and must report its clip's weight.
TEST_F(AnimatorTest, EventsOfBlendedClipsCarryTheirShare) {
    auto walk = Pose("Walk", 0);
    walk->AddEvent(0.5f, "OnFootstep");
    auto run = Pose("Run", 0, true, 0.5f);
    run->AddEvent(0.25f, "OnFootstep");
    auto tree = std::make_shared<BlendTree1D>();
    tree->parameter = "Speed";
    tree->Add(walk, 2).Add(run, 6);
    controller->AddFloat("Speed", 3); // walk 0.75, run 0.25
    controller->AddState("Move", tree);
    Attach();
    Listen();
    t.Seconds(0.5); // the synced length is 0.875 s: both events at 0.286 of it
    ASSERT_EQ(events.size(), 2u);
    std::vector<float> weights = {events[0].clipWeight, events[1].clipWeight};
    // Sorted so that the check does not depend on which clip reports first.
    std::sort(weights.begin(), weights.end());
    EXPECT_NEAR(weights[0], 0.25f, 1e-5f);
    EXPECT_NEAR(weights[1], 0.75f, 1e-5f);
}

// The event time equals the clip length, so it must fire on arrival at the end. The run lasts four
// clip lengths, and time held at the end must not fire it again.
TEST_F(AnimatorTest, AnEventAtTheEndOfAOneShotClipFiresOnce) {
    auto land = Pose("Land", 0, false, 0.5f);
    land->AddEvent(0.5f, "OnLand");
    controller->AddState("Land", land);
    Attach();
    Listen();
    t.Seconds(2.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].functionName, "OnLand");
}

TEST(BlendTree1D, WeightsAtAndBetweenThresholds) {
    BlendTree1D tree;
    // Null clips will do because the weights depend on the thresholds alone. Values outside the
    // range are clamped to the nearest end child, and 3.6675 is the midpoint of 2 and 5.335.
    tree.Add(nullptr, 0).Add(nullptr, 2).Add(nullptr, 5.335f);
    struct Case {
        float value;
        std::vector<float> weights;
    } cases[] = {
        {-1, {1, 0, 0}},     {0, {1, 0, 0}},  {1, {0.5f, 0.5f, 0}}, {2, {0, 1, 0}}, {3.6675f, {0, 0.5f, 0.5f}},
        {5.335f, {0, 0, 1}}, {10, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<float> w = tree.Weights(c.value);
        // Stops here on a wrong size, since the loop below indexes three elements.
        ASSERT_EQ(w.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(w[i], c.weights[i], 1e-5f) << "value " << c.value << " child " << i;
    }
    // Weights come back in the order the children were added, not by threshold: value 1 is a
    // quarter of the way from 0 to 4, so the child at 4, added first, gets 0.25.
    BlendTree1D unordered; // children listed out of threshold order
    unordered.Add(nullptr, 4).Add(nullptr, 0);
    const std::vector<float> w = unordered.Weights(1);
    EXPECT_NEAR(w[0], 0.25f, 1e-6f);
    EXPECT_NEAR(w[1], 0.75f, 1e-6f);
}

// Keys added in any order sample as the plain slerp between the keys around the time.
struct KeyOrderCase {
    const char* name;
    std::vector<float> order; // key times in the order they are added
};

class KeyOrderTable : public ::testing::TestWithParam<KeyOrderCase> {};

TEST_P(KeyOrderTable, SamplesAsThePlainSlerp) {
    // Computes a key from its time, so the expected value needs no lookup in the track. It turns
    // about two axes at once, so key(0.3) differs from the slerp between key(0) and key(1), and
    // the two cannot be confused.
    auto key = [](float time) { return Quaternion::Euler(time * 40.0f, time * 90.0f, 0.0f); };
    BoneTrack track;
    for (float time : GetParam().order) track.AddRotation(time, key(time));
    for (float time : {0.0f, 0.3f, 1.0f, 1.6f, 2.5f, 3.0f}) {
        // Finds the whole-second keys around the time: 1.6 gives 1 and 2 with a fraction of 0.6.
        // The cap at 3 keeps hi on a real key, and a time exactly on a key skips the slerp.
        const float lo = std::floor(time), hi = std::min(lo + 1.0f, 3.0f);
        const Quaternion expected = time > lo ? Quaternion::Slerp(key(lo), key(hi), time - lo) : key(lo);
        EXPECT_TRUE(expected.Equals(track.SampleRotation(time))) << "at " << time;
    }
}

// The case name becomes the test name's suffix, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, KeyOrderTable,
                         ::testing::Values(KeyOrderCase{"InOrder", {0, 1, 2, 3}}, KeyOrderCase{"Reversed", {3, 2, 1, 0}},
                                           KeyOrderCase{"Shuffled", {2, 0, 3, 1}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(AnimatorTest, WritesKeyedBonesAtTheKeyTime) {
    // Both bones hang below Arm, so the clip's tracks have to find them deeper than the rig's
    // direct children. They are created before Attach.
    GameObject* knee = GameObject::Create("Knee", rig->transform()->Find("Arm"));
    GameObject* untouched = GameObject::Create("Hand", rig->transform()->Find("Arm"));
    untouched->transform()->SetLocalPosition({0, 0.3f, 0});
    auto bend = std::make_shared<AnimationClip>("Bend", 1.0f, false);
    bend->Track("Knee").AddRotation(0, Quaternion::identity()).AddRotation(1, Quaternion::Euler(90, 0, 0));
    bend->Track("Knee").AddPosition(0, {0, 0, 0}).AddPosition(1, {0, 1, 0});
    // A track without keys must leave its bone alone, so Hand keeps the position set above instead
    // of dropping to zero.
    bend->Track("Hand"); // no keys
    controller->AddState("Bend", bend);
    Attach();
    t.Frames(1); // 0.02
    animator->Play("Bend", 0.25f);
    // Writes the pose without moving time, so the bones stand exactly at the start time given to
    // Play: a quarter of 90 degrees is 22.5, and a quarter of the way up is 0.25.
    animator->Advance(0);
    EXPECT_NEAR(Quaternion::Angle(knee->transform()->localRotation(), Quaternion::Euler(22.5f, 0, 0)), 0, 0.05f);
    EXPECT_EQ(knee->transform()->localPosition(), Vector3(0, 0.25f, 0));
    EXPECT_EQ(untouched->transform()->localPosition(), Vector3(0, 0.3f, 0));
    EXPECT_EQ(untouched->transform()->localRotation(), Quaternion::identity());
    // Fifty frames add 1 s to the 0.25 already played, beyond the 1 s clip.
    t.Frames(50); // past the end: held at the last key
    EXPECT_NEAR(Quaternion::Angle(knee->transform()->localRotation(), Quaternion::Euler(90, 0, 0)), 0, 0.05f);
}

// State speed, the parameter's value and the Animator's own speed multiply the time step: 0.2 s
// becomes 0.6 s of clip time, which is 0.3 of a 2 s clip.
TEST_F(AnimatorTest, StateSpeedMultiplierAndAnimatorSpeedScaleTime) {
    controller->AddFloat("MotionSpeed", 2);
    AnimatorState& s = controller->AddState("Walk", Pose("Walk", 0, true, 2.0f));
    s.speed = 0.5f;
    s.speedParameter = "MotionSpeed";
    Attach();
    animator->speed = 3;
    animator->Advance(0.2f); // 0.2 * 0.5 * 2 * 3 / 2 s
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-5f);
}

// While disabled, neither the clip time nor the bone moves, so the arm keeps its created rotation.
// One frame after enabling is enough to write the pose.
TEST_F(AnimatorTest, ADisabledAnimatorWritesNothing) {
    controller->AddState("Turn", Pose("Turn", 90));
    Attach();
    animator->SetEnabled(false);
    t.Frames(10);
    EXPECT_NEAR(ArmYaw(rig), 0, 1e-4f);
    EXPECT_EQ(animator->normalizedTime(), 0);
    animator->SetEnabled(true);
    t.Frames(1);
    EXPECT_NEAR(ArmYaw(rig), 90, 0.05f);
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesFromEveryState) {
    controller->AddTrigger("Victory");
    controller->AddState("Idle", Pose("Idle", 0));
    controller->AddState("Walk", Pose("Walk", 0));
    controller->AddState("Win", Pose("Win", 0, false));
    controller->AddAnyStateTransition("Win", 0).When(Mode::If, "Victory");
    Attach();
    // Leaves the starting state, so the transition to Win is taken from a state that nothing names
    // as its source.
    animator->Play("Walk");
    animator->SetTrigger("Victory");
    t.Frames(1);
    EXPECT_TRUE(animator->IsInState("Win"));
    animator->SetTrigger("Victory"); // no transition to itself
    t.Frames(1);
    // The trigger stays set because no transition used it.
    EXPECT_TRUE(animator->GetBool("Victory"));
    // The first frame entered Win at time 0 and the second added 0.02 s of a 1 s clip; a restart
    // would read 0 again.
    EXPECT_NEAR(animator->normalizedTime(), 0.02f, 1e-5f); // not restarted
}

} // namespace
} // namespace hideout
