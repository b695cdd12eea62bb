/*
 * Checks the rating dialog by its pixels: the game runs on an offscreen GL context, a screenshot
 * is written to disk and decoded, and single pixels are compared with colour limits. The fixture
 * puts a green screen behind the dialog, so green shows where the game is visible and how far it
 * is dimmed. One test also answers the dialog by touch; the parameterised suite reuses the fixture
 * and puts a different cover up before the dialog opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DeviceFixture.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerTargets.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/services/AdSimulator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The rating dialog drawn over a running game by the real renderer, offscreen, and answered by a
// touch on its button.
struct DialogOverlayTest : test::DeviceFixture {
    OffscreenContext context;
    // Null until the application has started, which tells TearDown whether there is any GL state
    // to shut down.
    Renderer* renderer = nullptr;
    int screenW = 0, screenH = 0;

    // The old screen size is saved before the first assertion, because TearDown runs even when
    // SetUp stops early and restores it. The GL context has to exist before InitializeGL.
    void SetUp() override {
        DeviceFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        screenW = Screen::width();
        screenH = Screen::height();
        std::string error;
        ASSERT_TRUE(context.Create(kWidth, kHeight, &error)) << error;
        Screen::SetSize(kWidth, kHeight);
        NativeDialogs::SetDrawn(true);
        PlayerPrefs::SetInt("CanShowRate", 1); // a second start
        PlayerPrefs::Save();
        frameSeconds = 0.05; // fewer frames to draw
        StartApplication();
        renderer = &t->engine().Service<Renderer>();
        ASSERT_TRUE(renderer->InitializeGL(kWidth, kHeight, &error)) << error;
        Engine::BuildScope scope;
        UiFactory::EventSystem();
        // The game behind: a bright green screen.
        Canvas* game = UiFactory::Canvas("Game", 0);
        RectTransform* bg = UiFactory::Node(game->transform(), "Background");
        bg->Stretch();
        // Green is about 230 of 255 and red about 26; the limits in the tests rest on these
        // values.
        bg->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.9f, 0.2f, 1.0f);
    }
    // The renderer is a service of the engine held by t, so its GL side goes first, while both the
    // engine and the context member are still alive.
    void TearDown() override {
        if (renderer) renderer->ShutdownGL();
        t.reset();
        Screen::SetSize(screenW, screenH);
        DeviceFixture::TearDown();
    }
    // The screenshot is taken by the frame that follows the request, so each call also moves the
    // game on by one frame.
    ImageCodec::Image Shoot(const std::string& name) {
        const auto png = dir / name;
        renderer->RequestScreenshot(png);
        t->Frames(1);
        ImageCodec::Image image;
        std::string error;
        // EXPECT, since ASSERT cannot be used in a function that returns a value. A file that was
        // not written is decoded as empty bytes.
        EXPECT_TRUE(ImageCodec::Decode(FileUtil::ReadFile(png).value_or(""), image, &error)) << error;
        return image;
    }
    // Pixels lie row by row from the top: (320, 160) in a 640 wide image is index 160 * 640 + 320
    // = 102720. The caller keeps x and y inside the image.
    static Color32 At(const ImageCodec::Image& image, int x, int yFromTop) {
        return image.pixels[size_t(yFromTop) * size_t(image.width) + size_t(x)];
    }
};

TEST_F(DialogOverlayTest, TheRatingDialogIsDrawnOverTheGameAndItsButtonOpensTheStore) {
    test::TraceCapture trace;
    t->Seconds(3.2);
    ASSERT_EQ(NativeDialogs::Current().open().size(), 1u);
    const int64_t before = Time::frameCount();
    const ImageCodec::Image shot = Shoot("rating.png");
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_GT(Time::frameCount(), before) << "the game keeps running under the dialog";
    // Corner: the game, dimmed by the scrim. Middle: the dialog's panel, dark and opaque.
    const Color32 corner = At(shot, 5, 5);
    // Undimmed green would be near 230 and fail the upper limit; a black corner would fail this
    // one.
    EXPECT_GT(corner.g, 40);
    EXPECT_LT(corner.g, 200) << "dimmed";
    EXPECT_GT(corner.g, corner.r + 20);
    const Color32 middle = At(shot, kWidth / 2, kHeight / 2 - 20);
    EXPECT_LT(middle.g, 60);
    // In the bare background green exceeds red by about 204, so even a faint show-through would
    // widen this gap.
    EXPECT_LT(std::abs(int(middle.g) - int(middle.r)), 20) << "no green through the panel";

    // A touch on "Rate Now" answers the dialog through the widgets.
    const auto rate = PointerTargets::Find("DialogRate");
    ASSERT_TRUE(rate);
    EXPECT_TRUE(PointerTargets::Find("DialogRemind"));
    EXPECT_FALSE(PointerTargets::Find("DialogDecline")) << "an empty label has no button";
    // Press and release fall on different frames, with the same pointer and position, to make a
    // complete tap. The frames after it give the answer time to arrive and the overlay time to go.
    InputSystem::Instance().TouchDown(0, *rate);
    t->Frames(1);
    InputSystem::Instance().TouchUp(0, *rate);
    t->Frames(3);
    EXPECT_TRUE(NativeDialogs::Current().open().empty());
    EXPECT_EQ(trace.Count("link_opened"), 1);
    EXPECT_EQ(trace.Count("dialog", "answer", "rated"), 1);
    EXPECT_FALSE(PointerTargets::Find("DialogRate")) << "the overlay is gone";
    const ImageCodec::Image after = Shoot("after.png");
    EXPECT_GT(At(after, kWidth / 2, kHeight / 2).g, 200) << "the game shows again";
}

// Something bright over the middle of the screen, as a covering the dialog must stand above.
struct Cover {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    void (*put)();
};
void PutView(AdFormat format) {
    AdSimulator& sim = AdSimulator::Get();
    sim.ShowView(sim.OpenView(AdNetwork::Admob, format, Vector2(400, 330), AdViewPosition::TopCenter), true);
}
// White reads 255 in green, far over the limit of 60 for the panel, so a box left on top of the
// dialog fails the test.
void PutCanvas(int order) {
    Engine::BuildScope scope;
    Canvas* top = UiFactory::Canvas("Top", order);
    RectTransform* box = UiFactory::Node(top->transform(), "Box");
    box->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1400, 800));
    box->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 1);
}
const Cover kCovers[] = {
    {"NativeView", [] { PutView(AdFormat::Native); }},
    {"MediumRectangle", [] { PutView(AdFormat::Mrec); }},
    {"CanvasAboveTheBannerViews", [] { PutCanvas(32001); }},
    {"CanvasAboveTheFullScreenAdvertisement", [] { PutCanvas(32010); }},
};

struct DialogCoverTest : DialogOverlayTest, ::testing::WithParamInterface<size_t> {};

// The dialog stands above the simulated advertisement views and the game's topmost canvases.
TEST_P(DialogCoverTest, TheRatingDialogStandsAboveIt) {
    // The cover is up before the dialog opens, about three seconds in.
    kCovers[GetParam()].put();
    t->Seconds(3.2);
    ASSERT_EQ(NativeDialogs::Current().open().size(), 1u);
    const ImageCodec::Image shot = Shoot("covered.png");
    const Color32 middle = At(shot, kWidth / 2, kHeight / 2 - 20);
    EXPECT_LT(middle.g, 60) << "the dialog's panel, not what is under it";
    for (const char* name : {"DialogRate", "DialogRemind"}) EXPECT_TRUE(PointerTargets::Find(name)) << name;
}

// Range leaves out its end, so the four covers give indices 0 to 3, and a new entry in the table
// gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Covers, DialogCoverTest, ::testing::Range(size_t(0), std::size(kCovers)),
                         [](const ::testing::TestParamInfo<size_t>& p) { return std::string(kCovers[p.param].name); });

} // namespace
} // namespace hideout
