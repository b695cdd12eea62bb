#include <gtest/gtest.h>

#include <cstdlib>

#include "colorpicker/ColorPicker.h"
#include "colorpicker/ColorPickerFactory.h"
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
TEST(Eyedropper, PicksTheColourOfAKnownWallFromTheRenderedFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::TempDir data;
    DataFolder::SetOverride(data.path());
    OffscreenContext context;
    std::string error;
    ASSERT_TRUE(context.Create(kWidth, kHeight, &error)) << error;
    test::TestEngine t;
    Renderer& renderer = t.engine().Service<Renderer>();
    ASSERT_TRUE(renderer.InitializeGL(kWidth, kHeight, &error)) << error;
    Screen::SetSize(kWidth, kHeight);

    const Color wallColor(0.2f, 0.55f, 0.3f, 1.0f);
    ColorPicker* picker = nullptr;
    {
        Engine::BuildScope scope;
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(Vector3(0, 0, 5));
        wall->AddComponent<MeshFilter>(Primitives::Box(Vector3(20, 20, 0.2f)));
        auto material = std::make_shared<Material>();
        material->color = wallColor;
        material->unlit = true; // the frame shows the colour itself
        wall->AddComponent<MeshRenderer>(material);
        UiFactory::EventSystem();
        Canvas* canvas = UiFactory::Canvas("PickerCanvas");
        picker = ColorPickerFactory::Build(canvas->transform(), SerializableGuid{0x5151, 0x7272}).picker;
        picker->closedOnStart = false;
        picker->serializeState = false;
    }
    renderer.SetMainView(RenderView::FromPose(Vector3::zero(), Quaternion::identity()));
    t.Frames(2);

    picker->StartEyedropper();
    InputSystem::Instance().TouchDown(0, Vector2(kWidth * 0.2f, kHeight * 0.5f)); // left: the wall, not the picker
    t.Frames(3);
    InputSystem::Instance().TouchUp(0, Vector2(kWidth * 0.2f, kHeight * 0.5f));
    t.Frames(1);
    picker->StopEyedropper();

    const Color32 picked = picker->CurrentColor();
    const Color32 expected = wallColor;
    EXPECT_NEAR(picked.r, expected.r, 2);
    EXPECT_NEAR(picked.g, expected.g, 2);
    EXPECT_NEAR(picked.b, expected.b, 2);
    renderer.ShutdownGL();
    DataFolder::SetOverride(std::nullopt);
}

} // namespace
} // namespace hideout
