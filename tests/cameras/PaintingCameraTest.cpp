/*
 * Checks an orbiting camera used in paint mode, and a bridge that passes a colour picker's choices
 * to a brush and a counter. The camera tests share one rig: they raise the mode event, feed
 * simulated joystick, mouse or wheel input, run engine frames and read back angles and distances.
 * Input takes effect when a frame runs, so a frame has to come between a change and its check. The
 * picker tests build their own scenes, because the data folder must point at a temporary directory
 * before the engine exists.
 */
#include <gtest/gtest.h>

#include "cameras/ColorPickerManager.h"
#include "cameras/PaintingCamera.h"
#include "colorpicker/ColorPicker.h"
#include "colorpicker/configuration/NonVolatileReference.h"
#include "platform/core/DataFolder.h"
#include "support/TempDir.h"
#include "match/GameEvents.h"
#include "match/HideScore.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/FrameOrder.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/paint/PaintBrush.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// The player is a bare transform left at the origin, so expected distances can be worked out by
// hand. Fields are wired inside the build scope, before the first frame runs.
struct PaintRig : ::testing::Test {
    test::TestEngine t;
    PaintingCamera* painting = nullptr;
    VirtualCamera* vcam = nullptr;
    Transform* player = nullptr;
    InputSystem& input = InputSystem::Instance();

    void SetUp() override {
        Engine::BuildScope scope;
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<Camera>();
        player = GameObject::Create("Player")->transform();
        vcam = GameObject::Create("PaintCamera")->AddComponent<VirtualCamera>();
        vcam->writableTransform = true;
        painting = vcam->gameObject()->AddComponent<PaintingCamera>();
        painting->cam = vcam;
        painting->playerTarget = player;
        painting->cameraCollisionLayers.value = 1u << 9;
    }
    void EnterPaint() {
        t.Frames(1);
        GameEvents::onModeChange.Raise(ModeType::CharPaint);
    }
    // Measured from 2 m above the player's origin, the height at which the wall test also centres
    // its boxes.
    float Distance() { return Vector3::Distance(vcam->transform()->position(), player->position() + Vector3(0, 2, 0)); }
};

TEST_F(PaintRig, JoystickTurnsThreeDegreesASecondAndADragTwentyPerHundredPixels) {
    EnterPaint();
    input.SetVirtualJoystick(Vector2(1, 0));
    t.Seconds(1.0);
    input.SetVirtualJoystick(Vector2::zero());
    t.Frames(1);
    // The tolerance leaves room for one 60 Hz frame more or less, which is 3 / 60 = 0.05 degrees.
    EXPECT_NEAR(painting->yaw(), 3.0f, 0.06f);

    const float before = painting->yaw();
    // The pointer is in place before the button goes down, so just the 100 pixels travelled while
    // it is held count, at 0.2 degrees each.
    input.MouseMove(Vector2(400, 300));
    t.Frames(1);
    input.MouseButtonDown(0);
    t.Frames(1);
    input.MouseMove(Vector2(500, 300));
    t.Frames(1);
    input.MouseButtonUp(0);
    t.Frames(1);
    EXPECT_NEAR(painting->yaw() - before, 20.0f, 1e-3f);
    EXPECT_FALSE(painting->isDragging());
}

TEST_F(PaintRig, PitchStaysWithinItsLimits) {
    EnterPaint();
    for (float y : {1.0f, -1.0f}) {
        input.SetVirtualJoystick(Vector2(0, y));
        // Stick up lowers the pitch and stick down raises it. 100 seconds a side is far longer
        // than the 100 degrees between the limits need, so the angle must come to rest exactly on
        // a limit.
        for (int i = 0; i < 100; ++i) t.Seconds(1.0);
        EXPECT_GE(painting->pitch(), -30.0f);
        EXPECT_LE(painting->pitch(), 70.0f);
        EXPECT_FLOAT_EQ(painting->pitch(), y > 0 ? -30.0f : 70.0f);
    }
}

TEST_F(PaintRig, WallsPullTheCameraInDownToTheMinimum) {
    struct Case {
        float hitDistance, settled;
    };
    // A hit at 2.5 m settles 0.1 m short of it, at 2.4. A hit at 1 m would give 0.9, but the
    // minimum of 2 wins, even though that is past the hit. A wall at 8 m lies beyond the wanted 5
    // m and changes nothing.
    for (const Case& c : {Case{2.5f, 2.4f}, Case{1.0f, 2.0f}, Case{8.0f, 5.0f}}) {
        GameObject* wall;
        {
            Engine::BuildScope scope;
            wall = GameObject::Create("Wall");
            wall->SetLayer(9);
            // Behind the character (yaw 0 looks along +z): the sphere's surface touches at hitDistance.
            wall->transform()->SetPosition(Vector3(0, 2, -(c.hitDistance + 0.3f + 0.5f)));
            wall->AddComponent<BoxCollider>()->SetSize(Vector3(10, 10, 1));
        }
        // Leaving and re-entering starts the orbit over for each case. The same stick push below
        // has to end at pitch 0 every time, which it could not do if the last case's pitch carried
        // on.
        painting->OnModeChange(ModeType::CharController);
        EnterPaint();
        painting->OnModeChange(ModeType::CharPaint);
        // Level orbit so the cast runs straight back.
        input.SetVirtualJoystick(Vector2(0, 1));
        t.Seconds(20.0 / 3.0);
        input.SetVirtualJoystick(Vector2::zero());
        ASSERT_NEAR(painting->pitch(), 0.0f, 0.1f);
        t.Seconds(3.0);
        EXPECT_NEAR(painting->currentCameraDistance, c.settled, 0.02f) << c.hitDistance;
        EXPECT_NEAR(Distance(), c.settled, 0.05f) << c.hitDistance;
        // The wall must be gone before the next case, or the nearer of the two would decide the
        // distance.
        Object::Destroy(wall);
        t.Frames(1);
    }
}

TEST_F(PaintRig, EyedropperFreezesTheCamera) {
    EnterPaint();
    ColorPicker::onEyedropperStateChange.Raise(true);
    // The stick stays pushed through both halves, so the picker's event is the one thing that
    // changes between no turn at all and about 3 degrees in a second.
    input.SetVirtualJoystick(Vector2(1, 0));
    t.Seconds(1.0);
    EXPECT_FLOAT_EQ(painting->yaw(), 0.0f);
    ColorPicker::onEyedropperStateChange.Raise(false);
    t.Seconds(1.0);
    EXPECT_GT(painting->yaw(), 2.0f);
}

// The wheel axis moves 0.1 a step: one step in is 0.2 m closer, and the zoom stops at both limits.
TEST_F(PaintRig, ScrollZoomsTwoMetresPerUnitWithinTheLimits) {
    EnterPaint();
    input.MouseMove(Vector2(10, 10));
    t.Frames(1);
    const float start = painting->orbitDistance;
    input.Scroll(Vector2(0, 1));
    t.Frames(1);
    EXPECT_NEAR(start - painting->orbitDistance, 2.0f * 0.1f, 1e-5f);
    // Three steps out are 0.6 m, taken from 0.2 m inside the start, which leaves the distance 0.4
    // m beyond it.
    input.Scroll(Vector2(0, -3));
    t.Frames(1);
    EXPECT_NEAR(painting->orbitDistance - start, 2.0f * 0.2f, 1e-5f);
    // 30 steps ask for 6 m inwards and the 60 below for 12 m outwards, so both runs push on
    // against their limit.
    for (int i = 0; i < 30; ++i) {
        input.Scroll(Vector2(0, 1));
        t.Frames(1);
    }
    EXPECT_FLOAT_EQ(painting->orbitDistance, painting->minDistance);
    for (int i = 0; i < 60; ++i) {
        input.Scroll(Vector2(0, -1));
        t.Frames(1);
    }
    EXPECT_FLOAT_EQ(painting->orbitDistance, painting->maxDistance);
}

TEST(ColorPickerManagerTest, EveryPickAndEveryOpeningIsRegisteredAndTheSliderStartsAtTheMaximum) {
    test::TempDir dir;
    struct Folder { // outlives the engine, whose picker saves its state at teardown
        explicit Folder(const std::filesystem::path& p) { DataFolder::SetOverride(p); }
        ~Folder() { DataFolder::SetOverride(std::nullopt); }
    } folder(dir.path());
    test::TestEngine t;
    ColorPickerManager* manager;
    ColorPicker* picker;
    HideScore* score;
    PaintBrush* brush;
    Slider* slider;
    {
        Engine::BuildScope scope;
        GameObject* root = UiFactory::Canvas("Canvas")->gameObject();
        slider = UiFactory::Slider(root->transform(), "Brush");
        GameObject* pickerObject = GameObject::Create("Picker");
        GameObject::Create("Body", pickerObject->transform());
        pickerObject->AddComponent<NonVolatileReference>();
        picker = pickerObject->AddComponent<ColorPicker>();
        picker->serializeColor = picker->serializePosition = picker->serializeSettings = picker->serializeState = false;
        score = GameObject::Create("HideScore")->AddComponent<HideScore>();
        brush = GameObject::Create("PaintComponent")->AddComponent<PaintBrush>();
        manager = GameObject::Create("ColorPickerManager")->AddComponent<ColorPickerManager>();
        manager->paintSphere = brush;
        manager->colorPicker = picker;
        manager->brushSize = slider;
        manager->hideScore = score;
    }
    t.Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    EXPECT_FLOAT_EQ(slider->minValue(), 0.13f);
    // A value under the slider's minimum is raised to 0.13, and the brush receives the raised
    // value, not the 0 that was asked for.
    slider->SetValue(0.0f);
    EXPECT_FLOAT_EQ(brush->radius, 0.13f);

    // Picking the same colour twice counts twice: the score counts picks, not distinct colours.
    picker->PickColorFromEnvironment(Color(0, 0, 1, 1));
    picker->PickColorFromEnvironment(Color(0, 0, 1, 1));
    EXPECT_EQ(score->colorsUsed(), 2);
    EXPECT_EQ(brush->color, Color(0, 0, 1, 1));
    picker->Open(); // opening registers the current colour, once
    EXPECT_EQ(score->colorsUsed(), 3);

    manager->gameObject()->SetActive(false); // unsubscribed
    const int before = score->colorsUsed();
    picker->PickColorFromEnvironment(Color(0, 1, 0, 1));
    EXPECT_EQ(score->colorsUsed(), before);
}

// Paint mode enables the bridge with the picker showing a colour: the brush takes that colour at
// once (so the first stroke and the brush indicator match the picker), and nothing is counted.
TEST(ColorPickerManagerTest, EnablingGivesTheBrushThePickersColourWithoutCountingIt) {
    test::TempDir dir;
    // Destruction runs in reverse order of declaration: first the engine, then this override, then
    // the temporary directory. Moving the engine above this struct would let it shut down after
    // the override is cleared.
    struct Folder {
        explicit Folder(const std::filesystem::path& p) { DataFolder::SetOverride(p); }
        ~Folder() { DataFolder::SetOverride(std::nullopt); }
    } folder(dir.path());
    test::TestEngine t;
    ColorPickerManager* manager;
    ColorPicker* picker;
    HideScore* score;
    PaintBrush* brush;
    {
        Engine::BuildScope scope;
        GameObject* pickerObject = GameObject::Create("Picker");
        GameObject::Create("Body", pickerObject->transform());
        pickerObject->AddComponent<NonVolatileReference>();
        picker = pickerObject->AddComponent<ColorPicker>();
        picker->serializeColor = picker->serializePosition = picker->serializeSettings = picker->serializeState = false;
        score = GameObject::Create("HideScore")->AddComponent<HideScore>();
        brush = GameObject::Create("PaintComponent")->AddComponent<PaintBrush>();
        GameObject* bridge = GameObject::Create("ColorPickerManager");
        // Switched off before the component is added, so the bridge stays disabled through the
        // first frame and the test chooses the moment it is enabled.
        bridge->SetActive(false);
        manager = bridge->AddComponent<ColorPickerManager>();
        manager->paintSphere = brush;
        manager->colorPicker = picker;
        manager->hideScore = score;
    }
    t.Frames(1);
    const Color stale(0.1f, 0.2f, 0.3f, 1.0f);
    // If the picker already showed this colour, the check after enabling would pass without
    // anything being copied.
    ASSERT_NE(picker->CurrentColor(), stale);
    brush->color = stale;
    const int counted = score->colorsUsed();
    // No frame runs between this call and the checks, so the colour has to be copied during
    // activation itself.
    manager->gameObject()->SetActive(true);
    EXPECT_EQ(brush->color, picker->CurrentColor());
    EXPECT_EQ(score->colorsUsed(), counted);
}

} // namespace
} // namespace hideout
