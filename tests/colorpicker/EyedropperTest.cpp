#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "colorpicker/ColorPicker.h"
#include "scenes/match/ColorPickerFactory.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Color32.h"
#include "platform/render/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// The eyedropper on a real rendered frame: a wall of a known colour fills the left of the view,
// the picker stands on the right, and a finger rests on the wall.
class EyedropperTest : public ::testing::Test {
protected:
    static constexpr Color kWallColor{0.2f, 0.55f, 0.3f, 1.0f};

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DataFolder::SetOverride(data_.path());
        std::string error;
        ASSERT_TRUE(context_.Create(kWidth, kHeight, &error)) << error;
        t_ = std::make_unique<test::TestEngine>();
        renderer_ = &t_->engine().Service<Renderer>();
        ASSERT_TRUE(renderer_->InitializeGL(kWidth, kHeight, &error)) << error;
        Screen::SetSize(kWidth, kHeight);
        {
            Engine::BuildScope scope;
            GameObject* wall = GameObject::Create("Wall");
            wall->transform()->SetPosition(Vector3(0, 0, 5));
            wall->AddComponent<MeshFilter>(Primitives::Box(Vector3(20, 20, 0.2f)));
            wallMaterial_ = std::make_shared<Material>();
            wallMaterial_->color = kWallColor;
            wallMaterial_->unlit = true; // the frame shows the colour itself
            wall->AddComponent<MeshRenderer>(wallMaterial_);
            UiFactory::EventSystem();
            Canvas* canvas = UiFactory::Canvas("PickerCanvas");
            picker_ = ColorPickerFactory::Build(canvas->transform(), SerializableGuid{0x5151, 0x7272}).picker;
            picker_->closedOnStart = false;
            picker_->serializeState = false;
        }
        renderer_->SetMainView(RenderView::FromPose(Vector3::zero(), Quaternion::identity()));
        t_->Frames(2);
    }
    void TearDown() override {
        if (renderer_) renderer_->ShutdownGL();
        t_.reset();
        DataFolder::SetOverride(std::nullopt);
    }
    static Vector2 OnTheWall() { return Vector2(kWidth * 0.2f, kHeight * 0.5f); } // left: the wall, not the picker

    test::TempDir data_;
    OffscreenContext context_;
    std::unique_ptr<test::TestEngine> t_;
    Renderer* renderer_ = nullptr;
    std::shared_ptr<Material> wallMaterial_;
    ColorPicker* picker_ = nullptr;
};

TEST_F(EyedropperTest, PicksTheColourOfAKnownWallFromTheRenderedFrame) {
    picker_->StartEyedropper();
    InputSystem::Instance().TouchDown(0, OnTheWall());
    t_->Frames(3);
    InputSystem::Instance().TouchUp(0, OnTheWall());
    t_->Frames(1);
    picker_->StopEyedropper();

    const Color32 picked = picker_->CurrentColor();
    const Color32 expected = kWallColor;
    EXPECT_NEAR(picked.r, expected.r, 2);
    EXPECT_NEAR(picked.g, expected.g, 2);
    EXPECT_NEAR(picked.b, expected.b, 2);
}

// The read of a frame is collected later, yet each pick is the colour of the frame that was under
// the finger: one pick per sampled frame, in frame order, none lost when the eyedropper stops.
TEST_F(EyedropperTest, EachPickComesFromTheFrameUnderTheFinger) {
    std::vector<Color32> picks;
    picker_->ColorPreview.Subscribe(picker_, &picks, [&picks](Color c) { picks.push_back(Color32(c)); });
    picker_->StartEyedropper();
    InputSystem::Instance().TouchDown(0, OnTheWall());
    const Color colours[] = {Color(0.9f, 0.1f, 0.1f, 1.0f), Color(0.1f, 0.2f, 0.9f, 1.0f), Color(0.8f, 0.8f, 0.1f, 1.0f)};
    for (const Color& c : colours) {
        wallMaterial_->color = c; // drawn in this frame, sampled at its end
        t_->Frames(1);
    }
    picker_->StopEyedropper(); // the last frame's read is still on its way here
    ASSERT_EQ(picks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Color32 want(colours[i]);
        EXPECT_NEAR(picks[i].r, want.r, 2) << i;
        EXPECT_NEAR(picks[i].g, want.g, 2) << i;
        EXPECT_NEAR(picks[i].b, want.b, 2) << i;
    }
    InputSystem::Instance().TouchUp(0, OnTheWall());
}

} // namespace
} // namespace hideout
