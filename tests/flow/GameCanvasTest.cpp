#include <gtest/gtest.h>

#include <functional>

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
#include "platform/ui/Text.h"
#include "scenes/MatchScene.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using test::TraceCapture;

// A match built the way the level scenes build it, on an empty level with two spawn points.
struct GameCanvasFixture : ::testing::Test {
    test::TempDir dir;
    TraceCapture trace;
    std::unique_ptr<test::TestEngine> t;
    MatchObjects m;
    GameCanvas* gc = nullptr;
    GameObject* colorPickerUI = nullptr;

    void SetUp() override {
        PlayerPrefs::Load(dir / "prefs.json");
        DataFolder::SetOverride(dir.path()); // the picker keeps its state there
        t = std::make_unique<test::TestEngine>(0.05);
        {
            Engine::BuildScope scope;
            m = BuildMatch(nullptr);
            for (int i = 0; i < 2; ++i) {
                auto* p = GameObject::Create("Spawn" + std::to_string(i))->transform();
                p->SetPosition(Vector3(6.0f * i, 0, 0));
                m.mode->spawnPoints.emplace_back(p);
            }
            colorPickerUI = GameObject::Create("ColorPickerUI");
        }
        gc = GameCanvas::Instance();
        ASSERT_NE(gc, nullptr);
        gc->colorPickerUI = colorPickerUI;
        colorPickerUI->SetActive(false);
        t->Frames(2);
    }
    void TearDown() override {
        t.reset();
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        Time::setTimeScale(1.0f);
    }
    static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    template <class C>
    static bool On(const Ref<C>& c) {
        return c && c->gameObject()->activeSelf();
    }
    FadingJoystick* stick() const { return gc->joystick.get(); }
    void HoldJoystick(int finger) {
        PointerEventData d;
        d.pointerId = finger;
        d.position = RectTransform::Of(stick()->gameObject())->screenCenter() + Vector2(30, 0);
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
    EXPECT_EQ(m.player->joystick.get(), static_cast<Joystick*>(stick()));
}

TEST_F(GameCanvasFixture, PosePanelInEachMode) {
    struct Case {
        const char* name;
        std::function<void(GameCanvas*)> enter;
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
        if (c.enter) gc->OnClick_LeaveBtn();
        EXPECT_EQ(m.mode->modeType, ModeType::CharController);
    }
}

TEST_F(GameCanvasFixture, OpeningThePosePanelLetsGoOfTheJoystick) {
    HoldJoystick(3);
    ASSERT_TRUE(stick()->isHeld());
    ASSERT_EQ(JoystickTouchTracker::ActiveFingerId, 3);
    gc->OnClick_PosesBtn();
    EXPECT_FALSE(stick()->isHeld());
    EXPECT_EQ(stick()->targetAlpha(), stick()->idleAlpha);
    EXPECT_EQ(JoystickTouchTracker::ActiveFingerId, JoystickTouchTracker::kNone);
}

TEST_F(GameCanvasFixture, PoseButtonStrikesThePoseClosesThePanelAndOffersStanding) {
    gc->OnClick_PosesBtn();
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
    EXPECT_EQ(trace.Count("pose"), 2);
}

TEST_F(GameCanvasFixture, DeathShowsBlackoutThenThePanelWithOneInterstitial) {
    m.player->Die();
    EXPECT_TRUE(On(gc->blackoutScreen));
    EXPECT_FALSE(On(gc->topArea));
    EXPECT_FALSE(On(gc->charControllerUI));
    EXPECT_FALSE(On(gc->deathPanel));
    EXPECT_EQ(trace.Count("analytics", "screen", "Gameplay_Fail"), 1);
    EXPECT_EQ(trace.Count("ad_request", "kind", "interstitial"), 0);
    t->Seconds(1.9 / 0.8); // the death runs in slow motion; the delay is game time
    EXPECT_FALSE(On(gc->deathPanel));
    t->Seconds(0.2 / 0.8);
    EXPECT_TRUE(On(gc->deathPanel));
    EXPECT_FALSE(On(gc->blackoutScreen));
    EXPECT_FALSE(On(gc->modeBtnUI));
    EXPECT_FALSE(On(gc->poseBtn));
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
    t->Seconds(2.2 / 0.8);
    EXPECT_TRUE(On(gc->winPanel));
    EXPECT_FALSE(On(gc->modeBtnUI));
    // A death after the win changes nothing.
    m.player->Die();
    t->Seconds(3);
    EXPECT_FALSE(On(gc->deathPanel));
    EXPECT_FALSE(On(gc->blackoutScreen));
    EXPECT_EQ(trace.Count("ad_request", "kind", "interstitial"), 1);
    EXPECT_EQ(trace.Count("panel_shown", "panel", "win"), 1);
}

TEST_F(GameCanvasFixture, ControlsAreDeadOnceTheMatchEnded) {
    m.player->Die();
    gc->OnClick_PlacementBtn();
    gc->OnClick_PaintBtn();
    gc->OnClick_PosesBtn();
    EXPECT_EQ(m.mode->modeType, ModeType::CharController);
    EXPECT_FALSE(On(gc->posesPanel));
    EXPECT_EQ(trace.Count("mode_change"), 0);
    EXPECT_EQ(trace.Count("pose"), 0);
}

TEST_F(GameCanvasFixture, PlacementHintReturnsFiveSecondsAfterTheLastDrag) {
    gc->OnClick_PlacementBtn();
    EXPECT_TRUE(On(gc->placementTutorial));
    GameEvents::onPlacementStart.Raise(true);
    EXPECT_FALSE(On(gc->placementTutorial));
    GameEvents::onPlacementStart.Raise(false);
    t->Seconds(3);
    GameEvents::onPlacementStart.Raise(true); // a new drag cancels the hint
    t->Seconds(4);
    EXPECT_FALSE(On(gc->placementTutorial));
    GameEvents::onPlacementStart.Raise(false);
    t->Seconds(4.9);
    EXPECT_FALSE(On(gc->placementTutorial));
    t->Seconds(0.2);
    EXPECT_TRUE(On(gc->placementTutorial));
}

TEST_F(GameCanvasFixture, EyedropperSwapsTheBrushForTheCross) {
    gc->OnClick_PaintBtn();
    ASSERT_TRUE(On(gc->paintBrush));
    ColorPicker::onEyedropperStateChange.Raise(true);
    EXPECT_FALSE(On(gc->paintBrush));
    EXPECT_EQ(gc->droperIcon->text(), gc->crossGlyph);
    ColorPicker::onEyedropperStateChange.Raise(false);
    EXPECT_TRUE(On(gc->paintBrush));
    EXPECT_EQ(gc->droperIcon->text(), gc->dropperGlyph);
}

TEST_F(GameCanvasFixture, PauseHidesThePickerOnlyInPaintMode) {
    gc->OnClick_PauseBtn();
    GameEvents::onClosePauseMenu.Raise();
    EXPECT_FALSE(colorPickerUI->activeSelf());
    gc->OnClick_PaintBtn();
    ASSERT_TRUE(colorPickerUI->activeSelf());
    gc->OnClick_PauseBtn();
    EXPECT_FALSE(colorPickerUI->activeSelf());
    GameEvents::onClosePauseMenu.Raise();
    EXPECT_TRUE(colorPickerUI->activeSelf());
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
        const float yaw = orbit->horizontal.value;
        t->Frames(5); // a resting finger does not keep turning the camera
        EXPECT_EQ(orbit->horizontal.value, yaw);
        input.TouchUp(finger, from + by);
        t->Frames(2);
    };
    const Vector2 stickCentre = RectTransform::Of(stick()->gameObject())->screenCenter();
    const float before = orbit->horizontal.value;
    drag(1, stickCentre, Vector2(120, 0));
    EXPECT_EQ(orbit->horizontal.value, before);
    EXPECT_FALSE(stick()->isHeld());

    const Vector2 open(Screen::width() * 0.55f, Screen::height() * 0.5f);
    drag(2, open, Vector2(200, 0));
    EXPECT_GT(orbit->horizontal.value, before + 20.0f);
    EXPECT_FALSE(CameraTrackpad::IsActive());
}

} // namespace
} // namespace hideout
