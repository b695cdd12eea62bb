/*
 * Drives a whole match interface the way a player would and checks which controls, panels and
 * cursors are showing afterwards. The fixture builds a fresh engine and match, and the tests then
 * act by calling the canvas's click handlers, raising game events, or feeding keys, touches and
 * mouse moves to the input system. Results are read from object active flags, camera angles and
 * the captured trace, which also records analytics and ad requests. Time moves only when a test
 * steps frames or seconds, so each delay is checked by stepping to just before and just after it.
 * Anything that rebuilds the match replaces the engine, so pointers and input references must be
 * fetched again after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cameras/PaintingCamera.h"
#include "colorpicker/ColorPicker.h"
#include "match/CameraTrackpad.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "flow/GameCanvas.h"
#include "match/FadingJoystick.h"
#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/HideScore.h"
#include "match/JoystickTouchTracker.h"
#include "match/ThirdPersonController.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "scenes/match/MatchScene.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using test::TraceCapture;

// A match built the way the level scenes build it, on an empty level with two spawn points.
struct GameCanvasFixture : ::testing::Test {
    // Holds both the preference file and the picker's data. It is declared ahead of the engine, so
    // it is also destroyed after it.
    test::TempDir dir;
    // One capture serves the whole test. Build does not clear it, so tests that build several
    // matches compare counts with an earlier snapshot instead of with zero.
    TraceCapture trace;
    std::unique_ptr<test::TestEngine> t;
    // Handles to the current match, overwritten by Build. The lambdas in the tests reach them
    // through the fixture, so they see the new match after a rebuild.
    MatchObjects m;
    GameCanvas* gc = nullptr;
    GameObject* colorPickerUI = nullptr;

    void SetUp() override {
        PlayerPrefs::Load(dir / "prefs.json");
        DataFolder::SetOverride(dir.path()); // the picker keeps its state there
        Build();
    }
    // A new engine with a new match (again).
    void Build() {
        // The old engine must be gone before the next is constructed. Assigning the new one
        // directly would construct it while the old one was still alive.
        t.reset();
        t = std::make_unique<test::TestEngine>(0.05);
        {
            // The level is assembled inside this scope, which closes before the canvas is looked
            // up and the first frames run.
            Engine::BuildScope scope;
            m = BuildMatch(nullptr);
            for (int i = 0; i < 2; ++i) {
                auto* p = GameObject::Create("Spawn" + std::to_string(i))->transform();
                // The spawn points stand 6 units apart on the x axis, at x = 0 and x = 6.
                p->SetPosition(Vector3(6.0f * i, 0, 0));
                m.mode->spawnPoints.emplace_back(p);
            }
            colorPickerUI = GameObject::Create("ColorPickerUI");
        }
        gc = GameCanvas::Instance();
        // A failure here returns from Build at once. When Build was called by SetUp, GoogleTest
        // then skips the test body, so no test starts with a null canvas.
        ASSERT_NE(gc, nullptr);
        gc->colorPickerUI = colorPickerUI;
        // The picker starts hidden, so a test that later finds it active knows that the canvas
        // switched it on.
        colorPickerUI->SetActive(false);
        t->Frames(2);
    }
    void TearDown() override {
        // The engine goes first, while the preferences and the data folder of this test are still
        // in place for whatever its objects do as they are destroyed.
        t.reset();
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        // The end of a match runs in slow motion and a test may finish in the middle of it, so
        // normal speed is restored for the next one.
        Time::setTimeScale(1.0f);
    }
    // Reads the object's own flag and ignores its parents. An empty reference counts as off, so
    // EXPECT_FALSE(On(x)) also passes when x was never set; the checks that expect true are what
    // prove the reference is wired.
    static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    template <class C>
    static bool On(const Ref<C>& c) {
        // Looks at the object that carries the component, not at whether the component itself is
        // enabled.
        return c && c->gameObject()->activeSelf();
    }
    FadingJoystick* stick() const { return gc->joystick.get(); }
    // Presses the stick 30 pixels right of its centre without going through the event system. No
    // release is sent, so the stick stays held until something else lets go of it.
    void HoldJoystick(int finger) {
        PointerEventData d;
        d.pointerId = finger;
        d.position = RectTransform::Of(stick()->gameObject())->screenCenter() + Vector2(30, 0);
        // The press goes to every component on the object that handles pointer-down, because one
        // press must both hold the stick and record its finger in the tracker.
        for (auto* handler : stick()->gameObject()->GetComponents<Component>())
            if (auto* down = dynamic_cast<IPointerDownHandler*>(handler)) down->OnPointerDown(d);
    }
};

TEST_F(GameCanvasFixture, StartsInCharacterMode) {
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(On(gc->placementBtn));
    EXPECT_TRUE(On(gc->paintBtn));
    EXPECT_TRUE(On(gc->poseBtn));
    EXPECT_TRUE(On(gc->joystick));
    EXPECT_TRUE(On(gc->charControllerUI));
    EXPECT_FALSE(On(gc->leaveBtn));
    EXPECT_FALSE(On(gc->posesPanel));
    EXPECT_FALSE(On(gc->exitPoseBtn));
    EXPECT_FALSE(colorPickerUI->activeSelf());
    // The player must read the very stick that the canvas shows and hides; otherwise hiding it
    // would not affect movement.
    EXPECT_EQ(m.player->joystick.get(), static_cast<Joystick*>(stick()));
}

TEST_F(GameCanvasFixture, PosePanelInEachMode) {
    struct Case {
        const char* name;
        std::function<void(GameCanvas*)> enter;
        // Whether closing the panel brings the movement controls back. That holds for character
        // mode alone; in placement and paint mode they were already hidden and must stay so.
        bool controlsBack;
    };
    const Case cases[] = {
        {"character", nullptr, true},
        {"placement", [](GameCanvas* g) { g->OnClick_PlacementBtn(); }, false},
        {"paint", [](GameCanvas* g) { g->OnClick_PaintBtn(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.enter) c.enter(gc);
        t->Frames(1);
        gc->OnClick_PosesBtn(); // open
        EXPECT_TRUE(On(gc->posesPanel));
        EXPECT_FALSE(On(gc->poseBtn));
        EXPECT_FALSE(On(gc->modeBtnUI));
        EXPECT_FALSE(On(gc->charControllerUI));
        EXPECT_FALSE(On(gc->joystick));
        gc->OnClick_PosesBtn(); // close
        EXPECT_FALSE(On(gc->posesPanel));
        EXPECT_TRUE(On(gc->poseBtn));
        EXPECT_TRUE(On(gc->modeBtnUI));
        EXPECT_EQ(On(gc->charControllerUI), c.controlsBack);
        EXPECT_EQ(On(gc->joystick), c.controlsBack);
        // All cases share one match, so each returns to character mode before the next begins. The
        // check below guards that starting point.
        if (c.enter) gc->OnClick_LeaveBtn();
        EXPECT_EQ(m.mode->modeType, ModeType::CharController);
    }
}

TEST_F(GameCanvasFixture, OpeningThePosePanelLetsGoOfTheJoystick) {
    HoldJoystick(3);
    ASSERT_TRUE(stick()->isHeld());
    // Confirms that the press really took hold; without this the release checks below would pass
    // on a stick that was never held.
    ASSERT_EQ(JoystickTouchTracker::ActiveFingerId, 3);
    gc->OnClick_PosesBtn();
    EXPECT_FALSE(stick()->isHeld());
    // This is the alpha that the stick is fading towards, so no frames need to pass before
    // checking it.
    EXPECT_EQ(stick()->targetAlpha(), stick()->idleAlpha);
    EXPECT_EQ(JoystickTouchTracker::ActiveFingerId, JoystickTouchTracker::kNone);
}

TEST_F(GameCanvasFixture, PoseButtonStrikesThePoseClosesThePanelAndOffersStanding) {
    gc->OnClick_PosesBtn();
    // The button is found by its object name under the panel, so renaming it in the scene breaks
    // this test.
    Transform* pose3 = gc->posesPanel->transform()->Find("Pose3Button");
    ASSERT_NE(pose3, nullptr);
    pose3->gameObject()->GetComponent<Button>()->Press();
    EXPECT_EQ(trace.Count("pose"), 1);
    EXPECT_FALSE(On(gc->posesPanel));
    EXPECT_TRUE(On(gc->exitPoseBtn));
    EXPECT_FALSE(On(gc->poseBtn));
    EXPECT_TRUE(On(gc->charControllerUI));
    gc->OnClick_ExitPose();
    EXPECT_FALSE(On(gc->exitPoseBtn));
    EXPECT_TRUE(On(gc->poseBtn));
    // Standing up again is traced as a pose too, hence one entry for striking the pose and one for
    // leaving it.
    EXPECT_EQ(trace.Count("pose"), 2);
}

TEST_F(GameCanvasFixture, DeathShowsBlackoutThenThePanelWithOneInterstitial) {
    m.player->Die();
    EXPECT_TRUE(On(gc->blackoutScreen));
    EXPECT_FALSE(On(gc->topArea));
    EXPECT_FALSE(On(gc->charControllerUI));
    EXPECT_FALSE(On(gc->deathPanel));
    EXPECT_EQ(trace.Count("analytics", "screen", "Gameplay_Fail"), 1);
    // The ad must not be requested at the moment of death; the request is expected later, around
    // the time of the panel.
    EXPECT_EQ(trace.Count("ad_request", "kind", "interstitial"), 0);
    // At a time scale of 0.8, 1.9 / 0.8 = 2.375 s of stepping gives 1.9 s of game time. The next
    // step adds 0.2 s, so the two checks place the panel between 1.9 and 2.1 s after the death.
    t->Seconds(1.9 / 0.8); // the death runs in slow motion; the delay is game time
    EXPECT_FALSE(On(gc->deathPanel));
    t->Seconds(0.2 / 0.8);
    EXPECT_TRUE(On(gc->deathPanel));
    EXPECT_FALSE(On(gc->blackoutScreen));
    EXPECT_FALSE(On(gc->modeBtnUI));
    EXPECT_FALSE(On(gc->poseBtn));
    // Runs well past the panel's arrival to show that neither the ad nor the panel is repeated.
    t->Seconds(3);
    EXPECT_EQ(trace.Count("ad_request", "kind", "interstitial"), 1);
    EXPECT_EQ(trace.Count("panel_shown", "panel", "death"), 1);
    EXPECT_FALSE(On(gc->winPanel));
    EXPECT_EQ(trace.Count("player_win"), 0);
}

TEST_F(GameCanvasFixture, WinHidesControlsAtOnceAndShowsThePanelLater) {
    m.mode->PlayerWin();
    EXPECT_FALSE(On(gc->topArea));
    EXPECT_FALSE(On(gc->charControllerUI));
    EXPECT_EQ(trace.Count("analytics", "screen", "Gameplay_Complete"), 1);
    EXPECT_FALSE(On(gc->winPanel));
    EXPECT_TRUE(On(gc->modeBtnUI)); // inert until the panel comes
    // 2.75 s of stepping, which is 2.2 s of game time at a scale of 0.8.
    t->Seconds(2.2 / 0.8);
    EXPECT_TRUE(On(gc->winPanel));
    EXPECT_FALSE(On(gc->modeBtnUI));
    // A death after the win changes nothing.
    m.player->Die();
    // Even at 0.8 speed this is 2.4 s of game time, longer than the death panel's delay of about 2
    // s, so a panel started by the late death would be visible by now.
    t->Seconds(3);
    EXPECT_FALSE(On(gc->deathPanel));
    EXPECT_FALSE(On(gc->blackoutScreen));
    EXPECT_EQ(trace.Count("ad_request", "kind", "interstitial"), 1);
    EXPECT_EQ(trace.Count("panel_shown", "panel", "win"), 1);
}

TEST_F(GameCanvasFixture, ControlsAreDeadOnceTheMatchEnded) {
    m.player->Die();
    // The handlers are called directly, whether or not their buttons are visible, so the refusal
    // has to come from the handlers and not from hidden buttons.
    gc->OnClick_PlacementBtn();
    gc->OnClick_PaintBtn();
    gc->OnClick_PosesBtn();
    EXPECT_EQ(m.mode->modeType, ModeType::CharController);
    EXPECT_FALSE(On(gc->posesPanel));
    EXPECT_EQ(trace.Count("mode_change"), 0);
    EXPECT_EQ(trace.Count("pose"), 0);
}

// Every way the player can act, tried once the match has ended by a death or by the win: none
// changes the mode, the pose, the camera or where the character stands.
TEST_F(GameCanvasFixture, EveryInputPathIsDeadAfterADeathOrAWin) {
    // Each path builds a new engine, with input of its own.
    auto input = []() -> InputSystem& { return InputSystem::Instance(); };
    // A frame runs between key down and key up, so the game gets to see the key pressed, and
    // another runs after the release.
    auto press = [&](KeyCode key) {
        input().KeyDown(key);
        t->Frames(1);
        input().KeyUp(key);
        t->Frames(1);
    };
    // Moves the finger in ten equal steps with a frame after each, so a drag of 200 pixels arrives
    // as 20 pixels a frame and not as one jump.
    auto drag = [&](int finger, Vector2 from, Vector2 by) {
        input().TouchDown(finger, from);
        t->Frames(1);
        for (int i = 1; i <= 10; ++i) {
            input().TouchMove(finger, from + by * (i / 10.0f));
            t->Frames(1);
        }
        input().TouchUp(finger, from + by);
        t->Frames(2);
    };
    const Vector2 freeScreen(Screen::width() * 0.6f, Screen::height() * 0.4f);
    struct Path {
        const char* name;
        // Brings the match into the state where the action would normally work: a pose for key 0
        // to leave, paint mode for the leave button, placement mode for the placement drag.
        std::function<void()> before; // done while the match still runs
        std::function<void()> act;
    };
    const std::vector<Path> paths = {
        {"key L", {}, [&] { press(KeyCode::L); }},
        {"keys 1 to 4",
         {},
         [&] {
             for (KeyCode k : {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4}) press(k);
         }},
        {"key 0", [&] { press(KeyCode::Alpha1); }, [&] { press(KeyCode::Alpha0); }},
        {"placement button", {}, [&] { gc->OnClick_PlacementBtn(); }},
        {"paint button", {}, [&] { gc->OnClick_PaintBtn(); }},
        {"leave button", [&] { gc->OnClick_PaintBtn(); }, [&] { gc->OnClick_LeaveBtn(); }},
        {"poses button", {}, [&] { gc->OnClick_PosesBtn(); }},
        {"trackpad", {}, [&] { drag(1, freeScreen, Vector2(200, 0)); }},
        {"placement drag", [&] { gc->OnClick_PlacementBtn(); }, [&] { drag(0, freeScreen, Vector2(200, -150)); }},
    };
    // Everything that an input could change, compared exactly. No tolerance is needed, because
    // after the end nothing here may move at all.
    struct State {
        ModeType mode;
        bool placementActive, pose, posesPanel;
        float orbitYaw;
        Vector3 position;
        int modeChanges, poses, placements;
        bool operator==(const State&) const = default;
    };
    auto state = [&] {
        auto* orbit = m.thirdPersonCamera->GetComponent<OrbitalFollow>();
        return State{m.mode->modeType,
                     m.mode->isPlacementActive,
                     m.hideScore->isInHidePose(),
                     On(gc->posesPanel),
                     orbit ? orbit->horizontal.value : 0.0f,
                     m.player->transform()->position(),
                     trace.Count("mode_change"),
                     trace.Count("pose"),
                     trace.Count("placement")};
    };
    // Nine paths with two endings each make 18 matches, and each gets a fresh build so that no
    // ending leaks into the next round.
    for (const bool byDeath : {true, false}) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(path.name) + (byDeath ? " after a death" : " after a win"));
            Build();
            if (path.before) path.before();
            t->Frames(2);
            if (byDeath)
                m.player->Die();
            else
                m.mode->PlayerWin();
            // Lets the changes made by the ending itself settle before the snapshot, so that only
            // the effect of the action can show up as a difference.
            t->Frames(3);
            const State ended = state();
            path.act();
            EXPECT_TRUE(state() == ended);
            // The comparison above reports just true or false; these two repeat parts of it so
            // that a failure points at the value that changed.
            EXPECT_EQ(m.player->transform()->position(), ended.position);
            EXPECT_EQ(trace.Count("mode_change"), ended.modeChanges);
        }
    }
}

TEST_F(GameCanvasFixture, PlacementHintReturnsFiveSecondsAfterTheLastDrag) {
    gc->OnClick_PlacementBtn();
    EXPECT_TRUE(On(gc->placementTutorial));
    GameEvents::onPlacementStart.Raise(true);
    EXPECT_FALSE(On(gc->placementTutorial));
    GameEvents::onPlacementStart.Raise(false);
    t->Seconds(3);
    GameEvents::onPlacementStart.Raise(true); // a new drag cancels the hint
    // Now 3 + 4 = 7 s have passed since the first drag ended, beyond its 5 s wait, so a hint that
    // the new drag had failed to cancel would be on screen.
    t->Seconds(4);
    EXPECT_FALSE(On(gc->placementTutorial));
    GameEvents::onPlacementStart.Raise(false);
    // The wait counts afresh from the end of the second drag: still hidden at 4.9 s, shown by 5.1
    // s.
    t->Seconds(4.9);
    EXPECT_FALSE(On(gc->placementTutorial));
    t->Seconds(0.2);
    EXPECT_TRUE(On(gc->placementTutorial));
}

// The end of a match takes the placement hint away, whether it is on screen or still due.
TEST_F(GameCanvasFixture, PlacementHintLeavesWithTheEndOfTheMatch) {
    for (const bool byDeath : {false, true}) {
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(std::string(byDeath ? "death" : "win") + (shown ? ", hint on screen" : ", hint due"));
            Build();
            gc->OnClick_PlacementBtn();
            GameEvents::onPlacementStart.Raise(true);
            GameEvents::onPlacementStart.Raise(false);
            // The hint is due 5 s after the drag ends, so 5.5 s puts it on screen and 3 s leaves
            // it pending with 2 s to go.
            t->Seconds(shown ? 5.5 : 3.0);
            ASSERT_EQ(On(gc->placementTutorial), shown);
            if (byDeath)
                m.player->Die();
            else
                m.mode->PlayerWin();
            t->Frames(1);
            EXPECT_FALSE(On(gc->placementTutorial));
            // Long enough for the end panel to appear and for the 2 s left on a pending hint to
            // run out, even in slow motion.
            t->Seconds(8);
            EXPECT_TRUE(On(byDeath ? gc->deathPanel : gc->winPanel));
            EXPECT_FALSE(On(gc->placementTutorial));
            GameEvents::onPlacementStart.Raise(false); // a drag that ends after the match
            t->Seconds(6);
            EXPECT_FALSE(On(gc->placementTutorial));
        }
    }
}

// The brush ring shows where a press would paint: it follows the pointer over the game view and
// is not drawn while the pointer is over the interface (where the last tap on a button left it).
TEST_F(GameCanvasFixture, BrushRingIsDrawnOnlyOverTheGameView) {
    gc->OnClick_PaintBtn();
    t->Frames(2);
    Image* ring = gc->paintBrush.get();
    ASSERT_NE(ring, nullptr);
    RectTransform* leave = gc->leaveBtn ? RectTransform::Of(gc->leaveBtn->gameObject()) : nullptr;
    ASSERT_NE(leave, nullptr);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    struct Step {
        const char* where;
        Vector2 at;
        bool drawn;
        // Where the ring's centre should be. Over the button it keeps the last point on the game
        // view, which is why the second step expects a and not the button's centre.
        Vector2 ringAt;
    };
    const Vector2 a(w * 0.45f, h * 0.35f), b(w * 0.55f, h * 0.3f);
    const Step steps[] = {
        {"game view", a, true, a},
        {"the Back button", leave->screenCenter(), false, a},
        {"game view again", b, true, b},
    };
    auto& input = InputSystem::Instance();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.where);
        input.MouseMove(step.at);
        t->Frames(2);
        EXPECT_TRUE(On(gc->paintBrush));
        // Over the interface the ring is hidden by disabling its image, while its object stays
        // active. The eyedropper instead switches the object off, so the two ways of hiding are
        // checked separately.
        EXPECT_EQ(ring->enabled(), step.drawn);
        const Vector2 centre = RectTransform::Of(ring->gameObject())->screenCenter();
        EXPECT_NEAR(centre.x, step.ringAt.x, 0.5f);
        EXPECT_NEAR(centre.y, step.ringAt.y, 0.5f);
    }
}

TEST_F(GameCanvasFixture, EyedropperSwapsTheBrushForTheCross) {
    gc->OnClick_PaintBtn();
    ASSERT_TRUE(On(gc->paintBrush));
    ColorPicker::onEyedropperStateChange.Raise(true);
    // Here the brush object itself goes inactive, and the icon's text changes to the cross glyph
    // until the eyedropper closes.
    EXPECT_FALSE(On(gc->paintBrush));
    EXPECT_EQ(gc->droperIcon->text(), gc->crossGlyph);
    ColorPicker::onEyedropperStateChange.Raise(false);
    EXPECT_TRUE(On(gc->paintBrush));
    EXPECT_EQ(gc->droperIcon->text(), gc->dropperGlyph);
}

// In paint mode the stick on screen orbits the paint camera: a finger holding it to the right turns
// the orbit by orbitSensitivity degrees a second, and the movement stick is not what it holds.
TEST_F(GameCanvasFixture, PaintStickOnScreenOrbitsThePaintCamera) {
    auto* painting = m.paintCamera->GetComponent<PaintingCamera>();
    ASSERT_NE(painting, nullptr);
    gc->OnClick_PaintBtn();
    t->Frames(2);
    ASSERT_NE(painting->joystick.get(), nullptr);
    // Paint mode has a stick of its own. If it shared the movement stick, holding it would also
    // steer the character.
    ASSERT_NE(painting->joystick.get(), static_cast<Joystick*>(stick()));
    Joystick* paintStick = painting->joystick.get();
    ASSERT_TRUE(paintStick->gameObject()->activeInHierarchy());
    auto& input = InputSystem::Instance();
    RectTransform* area = RectTransform::Of(paintStick->gameObject());
    const Vector2 centre = area->screenCenter();
    const float radius = area->screenRect().width * 0.5f;
    input.TouchDown(0, centre);
    t->Frames(1);
    // Twice the radius is well outside the stick, so its direction is clamped to full deflection,
    // x = 1, and the turn rate below is simply orbitSensitivity.
    input.TouchMove(0, centre + Vector2(radius * 2.0f, 0)); // held fully right
    t->Frames(1);
    ASSERT_TRUE(paintStick->isHeld());
    EXPECT_NEAR(paintStick->Direction().x, 1.0f, 1e-4f);
    const float before = painting->yaw();
    t->Seconds(2.0);
    EXPECT_NEAR(painting->yaw() - before, 2.0f * painting->orbitSensitivity, 0.2f);
    EXPECT_FALSE(painting->isDragging()); // the finger began over the interface: no drag orbit
    input.TouchUp(0, centre);
    t->Frames(2);
    // Read after the release has been processed; a further second must then add no rotation at
    // all.
    const float released = painting->yaw();
    t->Seconds(1.0);
    EXPECT_FLOAT_EQ(painting->yaw(), released);
    gc->OnClick_LeaveBtn();
    // Checks the whole parent chain, so it holds whether the stick or one of its parents was
    // switched off.
    EXPECT_FALSE(paintStick->gameObject()->activeInHierarchy());
}

// A thumb held on the paint stick brings the other side of the hider round within a few seconds:
// a full turn, stick held right or left, takes between 3 and 6 seconds.
TEST_F(GameCanvasFixture, PaintStickTurnsTheCameraAtAThumbsSpeed) {
    auto* painting = m.paintCamera->GetComponent<PaintingCamera>();
    ASSERT_NE(painting, nullptr);
    gc->OnClick_PaintBtn();
    t->Frames(2);
    Joystick* paintStick = painting->joystick.get();
    ASSERT_NE(paintStick, nullptr);
    auto& input = InputSystem::Instance();
    RectTransform* area = RectTransform::Of(paintStick->gameObject());
    const Vector2 centre = area->screenCenter();
    const float radius = area->screenRect().width * 0.5f;
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        input.TouchDown(0, centre);
        t->Frames(1);
        input.TouchMove(0, centre + Vector2(side * radius * 2.0f, 0));
        t->Frames(1);
        ASSERT_TRUE(paintStick->isHeld());
        const float before = painting->yaw();
        t->Seconds(1.0);
        // Multiplying by the side makes a left turn positive too, so one pair of limits serves
        // both directions.
        const float perSecond = (painting->yaw() - before) * side;
        // A full turn of 360 degrees takes 6 s at 60 degrees a second and 3 s at 120, which gives
        // these limits.
        EXPECT_GE(perSecond, 60.0f);
        EXPECT_LE(perSecond, 120.0f);
        input.TouchUp(0, centre);
        t->Frames(2);
    }
}

// The cursor that follows the pointer in paint mode is the interface's painting brush, so the
// eyedropper's hiding of the brush hides it.
TEST_F(GameCanvasFixture, TheBrushCursorIsThePaintingBrushAndTheEyedropperHidesIt) {
    auto* painting = m.paintCamera->GetComponent<PaintingCamera>();
    ASSERT_NE(painting, nullptr);
    gc->OnClick_PaintBtn();
    t->Frames(1);
    ASSERT_NE(gc->GetPaintingBrush(), nullptr);
    // Compares identity, not just position: the camera must move the same object that the canvas
    // hides for the eyedropper.
    EXPECT_EQ(painting->brushCursor(), RectTransform::Of(gc->GetPaintingBrush()));
    auto& input = InputSystem::Instance();
    input.MouseMove(Vector2(400, 300));
    t->Frames(1);
    const Vector2 at = RectTransform::Of(gc->GetPaintingBrush())->position();
    EXPECT_NEAR(at.x, 400.0f, 0.01f);
    EXPECT_NEAR(at.y, 300.0f, 0.01f);
    EXPECT_TRUE(gc->GetPaintingBrush()->activeInHierarchy());
    ColorPicker::onEyedropperStateChange.Raise(true);
    EXPECT_FALSE(gc->GetPaintingBrush()->activeInHierarchy());
    ColorPicker::onEyedropperStateChange.Raise(false);
    EXPECT_TRUE(gc->GetPaintingBrush()->activeInHierarchy());
    gc->OnClick_LeaveBtn();
    EXPECT_FALSE(gc->GetPaintingBrush()->activeInHierarchy());
}

TEST_F(GameCanvasFixture, PauseHidesThePickerOnlyInPaintMode) {
    gc->OnClick_PauseBtn();
    // Closing the pause menu in character mode must not bring up a picker that was not open before
    // the pause.
    GameEvents::onClosePauseMenu.Raise();
    EXPECT_FALSE(colorPickerUI->activeSelf());
    gc->OnClick_PaintBtn();
    ASSERT_TRUE(colorPickerUI->activeSelf());
    gc->OnClick_PauseBtn();
    EXPECT_FALSE(colorPickerUI->activeSelf());
    GameEvents::onClosePauseMenu.Raise();
    EXPECT_TRUE(colorPickerUI->activeSelf());
    // Both presses are logged, the one in character mode as well as the one in paint mode.
    EXPECT_EQ(trace.Count("analytics", "screen", "Gameplay_PauseBtn"), 2);
}

// Real fingers through the event system: a drag on free screen turns the orbit, a drag that
// starts on the joystick moves the stick and leaves the camera alone.
TEST_F(GameCanvasFixture, TrackpadDragTurnsTheCameraAndAJoystickDragDoesNot) {
    auto* orbit = m.thirdPersonCamera->GetComponent<OrbitalFollow>();
    ASSERT_NE(orbit, nullptr);
    auto& input = InputSystem::Instance();
    auto drag = [&](int finger, Vector2 from, Vector2 by) {
        input.TouchDown(finger, from);
        t->Frames(1);
        for (int i = 1; i <= 10; ++i) {
            input.TouchMove(finger, from + by * (i / 10.0f));
            t->Frames(1);
        }
        // Taken after the last move with the finger still down, so the frames that follow show
        // whether a motionless touch keeps turning the camera.
        const float yaw = orbit->horizontal.value;
        t->Frames(5); // a resting finger does not keep turning the camera
        EXPECT_EQ(orbit->horizontal.value, yaw);
        input.TouchUp(finger, from + by);
        t->Frames(2);
    };
    const Vector2 stickCentre = RectTransform::Of(stick()->gameObject())->screenCenter();
    const float before = orbit->horizontal.value;
    drag(1, stickCentre, Vector2(120, 0));
    // Exact equality is right here, since a drag that begins on the stick must not reach the orbit
    // even after the finger has left the stick's area.
    EXPECT_EQ(orbit->horizontal.value, before);
    EXPECT_FALSE(stick()->isHeld());

    const Vector2 open(Screen::width() * 0.55f, Screen::height() * 0.5f);
    drag(2, open, Vector2(200, 0));
    // The limit is a loose lower bound of 20 degrees for a 200 pixel drag, so the trackpad's
    // sensitivity can be tuned without breaking the test.
    EXPECT_GT(orbit->horizontal.value, before + 20.0f);
    EXPECT_FALSE(CameraTrackpad::IsActive());
}

} // namespace
} // namespace hideout
