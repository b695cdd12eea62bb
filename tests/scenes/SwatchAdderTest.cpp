#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colorpicker/swatches/ColorSwatch.h"
#include "colorpicker/swatches/SwatchController.h"
#include "flow/GameCanvas.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/match/MatchScene.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

GameObject* Named(const std::string& name) {
    for (const auto& go : Engine::Current().objects())
        if (go->name() == name) return go.get();
    return nullptr;
}

// The match's colour picker with its swatches open: the add button is a thumb-sized target at every
// screen size, an empty palette says how to fill it, and a tap on the button saves a swatch.
TEST(SwatchAdder, IsThumbSizedAtEverySizeAndATapAddsASwatch) {
    test::TempDir dir;
    PlayerPrefs::Load(dir / "prefs.json");
    DataFolder::SetOverride(dir.path()); // an empty palette
    {
        auto t = std::make_unique<test::TestEngine>();
        RegisterGameLayers();
        {
            Engine::BuildScope scope;
            BuildMatch(BuildLevelScene("House"));
        }
        t->Frames(2);
        GameCanvas::Instance()->OnClick_PaintBtn();
        t->Seconds(1.5);
        GameObject* toggle = Named("SwatchesButton");
        ASSERT_NE(toggle, nullptr);
        toggle->GetComponent<SwatchesButton>()->OnClick();
        t->Frames(1);
        auto* controller = Named("SwatchPanel")->GetComponent<SwatchController>();
        ASSERT_NE(controller, nullptr);
        GameObject* hint = Named("SwatchesEmptyHint");
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(controller->swatchAdder(), nullptr);
        auto& input = InputSystem::Instance();

        // Landscape only: upright, the match waits behind the turn-your-phone screen.
        const std::vector<test::ScreenSize> sizes{{1280, 720}, {2400, 1080}, {1024, 768}, {2560, 1080}};
        size_t saved = 0;
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
            Screen::SetSize(s.width, s.height);
            t->Frames(1);
            EXPECT_EQ(hint->activeInHierarchy(), saved == 0) << "the hint while the palette is empty";
            const Rect r = RectTransform::Of(controller->swatchAdder()->gameObject())->screenRect();
            EXPECT_GE(r.width, 44.0f);
            EXPECT_GE(r.height, 44.0f);
            EXPECT_GE(r.xMin(), 0.0f);
            EXPECT_GE(r.yMin(), 0.0f);
            EXPECT_LE(r.xMax(), static_cast<float>(s.width));
            EXPECT_LE(r.yMax(), static_cast<float>(s.height));

            // A finger's tap near the button's edge, not only at its centre.
            const Vector2 at(r.x + r.width * 0.85f, r.y + r.height * 0.2f);
            input.TouchDown(0, at);
            t->Frames(1);
            input.TouchUp(0, at);
            t->Frames(2);
            ++saved;
            EXPECT_EQ(controller->swatches().size(), saved);
            EXPECT_FALSE(hint->activeInHierarchy());
            for (const std::string& fault : test::LayoutFaults())
                ADD_FAILURE() << "with " << saved << " swatches: " << fault;
        }
        // The saved swatches sit in the grid, the button keeps its own place.
        for (ColorSwatch* swatch : controller->swatches())
            EXPECT_EQ(swatch->transform()->parent(), controller->layout()->transform());
        EXPECT_NE(controller->swatchAdder()->transform()->parent(), controller->layout()->transform());
        Screen::SetSize(1280, 720);
    }
    PlayerPrefs::ResetForTests();
    DataFolder::SetOverride(std::nullopt);
}

} // namespace
} // namespace hideout
