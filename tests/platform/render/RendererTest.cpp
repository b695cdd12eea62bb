/*
 * Checks the renderer by what a frame leaves behind: pixels, counters, log lines and screenshot
 * files. Tests on the GL fixture choose static settings, build a scene, set the main view and run
 * a frame before they look; the headless ones do without GL and check counts and fallbacks.
 * Settings, view and screenshot requests have to be in place before the frame they are meant for.
 * Expected colours are sRGB bytes, so where light adds up the sum is done in linear space and
 * converted back.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/ParticleSystem.h"
#include "support/TempDir.h"
#include "tests/platform/render/RenderTestScene.h"

namespace hideout {
namespace {

using test::AddMesh;
using test::AddSun;
using test::GlRenderTest;
using test::Near;
using test::QuadMesh;
using test::Solid;

// Camera 5 m in front of the origin, looking along +z.
RenderView FrontView() { return RenderView::FromPose(Vector3(0, 0, -5), Quaternion::identity()); }

// With no main view nothing is drawn, hence 0 draw calls, yet the background still reaches two
// opposite corners. The colour arrives unchanged as sRGB bytes: 0.2 * 255 = 51, 0.4 * 255 = 102,
// 0.6 * 255 = 153.
TEST_F(GlRenderTest, ClearColourFillsTheFrameWithoutAView) {
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color(0.2f, 0.4f, 0.6f);
    Frame();
    EXPECT_TRUE(Near(Pixel(0, 0), Color32(51, 102, 153, 255), 1));
    EXPECT_TRUE(Near(Pixel(kWidth - 1, kHeight - 1), Color32(51, 102, 153, 255), 1));
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
}

TEST_F(GlRenderTest, SkyRunsFromTheHorizonColourUpToTheSkyColour) {
    RenderSettings::horizonColor = Color(0.9f, 0.6f, 0.3f);
    RenderSettings::skyColor = Color(0.1f, 0.2f, 0.8f);
    RenderView view = FrontView();
    // The camera is level, so the horizon falls between rows 23 and 24, and a vertical field of 90
    // degrees puts the top row about 45 degrees above it.
    view.fieldOfView = 90.0f;
    renderer_->SetMainView(view);
    Frame();
    const Color32 horizon = Pixel(kWidth / 2, kHeight / 2 - 1); // just below the horizon
    // The gradient only goes upwards: 45 degrees below the horizon the colour is still the
    // horizon's own.
    const Color32 bottom = Pixel(kWidth / 2, 0);
    const Color32 top = Pixel(kWidth / 2, kHeight - 1);
    EXPECT_TRUE(Near(horizon, Color32(Color(0.9f, 0.6f, 0.3f)), 1));
    EXPECT_TRUE(Near(bottom, Color32(Color(0.9f, 0.6f, 0.3f)), 1));
    EXPECT_GT(top.b, horizon.b + 40); // 45 degrees up: well on the way to the sky colour
    EXPECT_LT(top.r, horizon.r - 40);
}

struct LitCase {
    const char* name;
    Color ambient;
    float intensity;
    bool unlit;
};

class LitFaceTest : public GlRenderTest, public ::testing::WithParamInterface<LitCase> {};

TEST_P(LitFaceTest, FaceTowardsTheLightShowsItsColourLitInLinearSpace) {
    const LitCase& c = GetParam();
    const Color albedo(0.8f, 0.4f, 0.2f);
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color::black();
    RenderSettings::ambientLight = c.ambient;
    auto material = Solid(albedo);
    material->unlit = c.unlit;
    AddMesh("Face", QuadMesh(2), material, Vector3::zero());
    // The light meets the face head on, so its full intensity counts and the angle takes nothing
    // away.
    AddSun(Quaternion::identity(), c.intensity); // shining along +z onto the face
    renderer_->SetMainView(FrontView());
    Frame();

    const Color lin = albedo.linear();
    const float light = c.unlit ? 1.0f : c.intensity;
    const Color amb = c.unlit ? Color::black() : c.ambient.linear();
    // For half light with grey ambient, red 0.8 is about 0.604 linear and ambient 0.5 about 0.214.
    // That gives 0.604 * (0.214 + 0.5) = 0.431, or about 0.69 in sRGB. An unlit face has factor 0
    // + 1, so its own colour comes back.
    const Color expected = Color(lin.r * (amb.r + light), lin.g * (amb.g + light), lin.b * (amb.b + light)).gamma();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color32(expected), 2)) << c.name;
    EXPECT_TRUE(Near(Pixel(0, 0), Color32(0, 0, 0, 255), 0)) << c.name; // outside the face
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2) << c.name;            // the face and its shadow caster
}

// Test names may hold only letters, digits and underscores, so the suffix is the index and the
// readable name goes into the failure messages.
INSTANTIATE_TEST_SUITE_P(Cases, LitFaceTest,
                         ::testing::Values(LitCase{"full light, no ambient", Color::black(), 1.0f, false},
                                           LitCase{"half light, grey ambient", Color(0.5f, 0.5f, 0.5f), 0.5f, false},
                                           LitCase{"unlit ignores the light", Color(0.5f, 0.5f, 0.5f), 0.3f, true}),
                         [](const auto& paramInfo) { return std::to_string(paramInfo.index); });

TEST_F(GlRenderTest, BackFacesAreNotDrawn) {
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color::black();
    // Quad and sun are both turned round, so the lit front looks away from the camera. With a
    // tolerance of 0 the middle pixel must be the plain background.
    AddMesh("Away", QuadMesh(2), Solid(Color::white()), Vector3::zero(), Quaternion::Euler(0, 180, 0));
    AddSun(Quaternion::Euler(0, 180, 0));
    renderer_->SetMainView(FrontView());
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color32(0, 0, 0, 255), 0));
}

// A 2x2 ground, a blocker 2 m above it and the sun at 45 degrees: the shadow falls 2 m along +z.
struct ShadowScene {
    RenderView view = RenderView::FromPose(Vector3(0, 10, 0), Quaternion::Euler(90, 0, 0));
    // At 45 degrees the blocker's z range of -1 to 1 throws a shadow on z 1 to 3. Seen from height
    // 10, the blocker at height 2 hides the ground out to 1 * 10 / 8 = 1.25, so 2.2 is both in
    // shadow and in sight.
    Vector3 shaded{0, 0, 2.2f};
    // Lies outside the shadow and also clear of the ground hidden behind the blocker, which ends
    // at z -1.25.
    Vector3 lit{0, 0, -3};
    void Build() {
        RenderSettings::ambientLight = Color(0.3f, 0.3f, 0.3f);
        // Turning by 90 degrees about x points a quad's front, local -z, upwards, towards both
        // camera and sun.
        const Quaternion faceUp = Quaternion::Euler(90, 0, 0);
        // The ground is 12 units wide and reaches from -6 to 6, so both sample points lie on it.
        AddMesh("Ground", QuadMesh(12), Solid(Color(0.7f, 0.7f, 0.7f)), Vector3::zero(), faceUp);
        AddMesh("Blocker", QuadMesh(2), Solid(Color(0.2f, 0.6f, 0.2f)), Vector3(0, 2, 0), faceUp);
        AddSun(Quaternion::Euler(45, 0, 0));
    }
};

struct QualityCase {
    int level;
    bool shadows;
    int shadowMapSize;
    int msaa;
    // Width the 3D image is drawn at before it is brought to the frame's 64 pixels: 48 at the
    // lowest level is three quarters of it.
    int renderWidth;
    // Ground and blocker are each drawn once into the shadow map and once into the image, which
    // makes 4.
    int drawCalls;
};

class QualityTest : public GlRenderTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTest, LevelChangesResolutionShadowsAndSamples) {
    const QualityCase& c = GetParam();
    // SetUp has already initialised GL at level 2, so the renderer has to take up the new level on
    // its next frame without being initialised again.
    QualitySettings::SetQualityLevel(c.level);
    ShadowScene scene;
    scene.Build();
    renderer_->SetMainView(scene.view);
    Frame();
    EXPECT_EQ(renderer_->shadowMapSizeLastFrame(), c.shadowMapSize);
    EXPECT_EQ(renderer_->msaaSamplesLastFrame(), c.msaa);
    EXPECT_EQ(renderer_->renderWidthLastFrame(), c.renderWidth);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), c.drawCalls);

    // Projected onto the full 64x48 frame at every level, because Pixel reads the finished frame
    // and not the smaller image of level 0.
    const Vector2 s = test::Project(scene.view, scene.shaded, kWidth, kHeight);
    const Vector2 l = test::Project(scene.view, scene.lit, kWidth, kHeight);
    const Color32 shaded = Pixel(int(s.x), int(s.y)), lit = Pixel(int(l.x), int(l.y));
    if (c.shadows) {
        // The gap of 40 steps out of 255 is wide enough that rounding or a soft shadow edge cannot
        // pass for a shadow.
        EXPECT_LT(int(shaded.r) + 40, int(lit.r)) << "shaded " << int(shaded.r) << " lit " << int(lit.r);
    } else {
        EXPECT_TRUE(Near(shaded, lit, 3));
    }
    // GL keeps an error flag until it is read, so one call at the end can catch an error raised by
    // earlier calls.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The level names serve as test names here, which works because they consist of letters only.
INSTANTIATE_TEST_SUITE_P(Levels, QualityTest,
                         ::testing::Values(QualityCase{0, true, 512, 0, 48, 4}, QualityCase{1, true, 1024, 2, 64, 4},
                                           QualityCase{2, true, 2048, 4, 64, 4}),
                         [](const auto& paramInfo) { return QualitySettings::levels()[size_t(paramInfo.param.level)].name; });

TEST(QualitySettingsTest, OutOfRangeLevelsAreClampedWithAWarning) {
    Log::Capture log;
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // One warning for 7 and one for -1.
    EXPECT_EQ(test::Mentions(log, "does not exist"), 2);
    // A level that exists must not warn, so the count stays at 2.
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(test::Mentions(log, "does not exist"), 2);
}

TEST_F(GlRenderTest, TextureRowZeroIsAtTheBottomAndColourTexturesAreSRGB) {
    RenderSettings::sky = false;
    auto tex = std::make_shared<Texture2D>(2, 2);
    // Without blending between texels each quarter of the picture keeps its exact colour.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::green());
    tex->SetPixel(0, 1, Color::blue());
    // The grey is the texel that proves the sRGB handling. Red, green and blue use only 0 and 1,
    // which are the same in both spaces, while 128 taken as linear would reach the screen as about
    // 188.
    tex->SetPixel(1, 1, Color32(128, 128, 128, 255));
    tex->Apply();
    auto material = Solid(Color::white());
    material->unlit = true;
    material->mainTexture = tex;
    // At 20 units the quad is much larger than the view, so the four corner pixels each fall in a
    // different texel.
    AddMesh("Picture", QuadMesh(20), material, Vector3::zero());
    renderer_->SetMainView(FrontView());
    Frame();
    EXPECT_TRUE(Near(Pixel(1, 1), Color32(255, 0, 0, 255), 1));
    EXPECT_TRUE(Near(Pixel(kWidth - 2, 1), Color32(0, 255, 0, 255), 1));
    EXPECT_TRUE(Near(Pixel(1, kHeight - 2), Color32(0, 0, 255, 255), 1));
    EXPECT_TRUE(Near(Pixel(kWidth - 2, kHeight - 2), Color32(128, 128, 128, 255), 1));
}

// Samples one screen pixel at the end of the frame, as the eyedropper does.
struct Sampler : Component {
    std::shared_ptr<Texture2D> sample = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
    std::vector<Color> seen;
    void Take(int x, int y) {
        // Take returns at once and the read happens only when a frame is run. Each call adds one
        // entry to seen, in the order the tasks resume.
        StartTask([this, x, y]() -> Task<void> {
            co_await EndOfFrame{};
            sample->ReadPixels(Rect(float(x), float(y), 1, 1), 0, 0);
            sample->Apply();
            seen.push_back(sample->GetPixel(0, 0));
        });
    }
};

TEST_F(GlRenderTest, ReadPixelsAtTheEndOfTheFrameSeesTheRenderedImageFromTheBottomLeft) {
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color(0.1f, 0.1f, 0.1f);
    auto material = Solid(Color(1.0f, 0.5f, 0.0f));
    material->unlit = true;
    // The quad spans y 0.5 to 2.5 and so stays above the middle of the view. Row 40 meets it and
    // row 5 does not; counted from the top, 40 would be row 7 and show the background.
    AddMesh("Upper", QuadMesh(2), material, Vector3(0, 1.5f, 0)); // upper part of the view only
    renderer_->SetMainView(FrontView());
    auto* sampler = GameObject::Create("Sampler")->AddComponent<Sampler>();
    sampler->Take(kWidth / 2, 40);
    sampler->Take(kWidth / 2, 5);
    Frame();
    ASSERT_EQ(sampler->seen.size(), 2u);
    EXPECT_TRUE(Near(Color32(sampler->seen[0]), Color32(255, 128, 0, 255), 1));
    EXPECT_TRUE(Near(Color32(sampler->seen[1]), Color32(Color(0.1f, 0.1f, 0.1f)), 1));
    // RGB24 stores no alpha, so the pixel reads back as opaque.
    EXPECT_FLOAT_EQ(sampler->seen[0].a, 1.0f);
}

TEST_F(GlRenderTest, ScreenshotHoldsTheFinishedFrameTopRowFirstWithTheInterface) {
    test::TempDir dir;
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color(0.1f, 0.1f, 0.1f);
    auto material = Solid(Color(1.0f, 0.5f, 0.0f));
    material->unlit = true;
    AddMesh("Upper", QuadMesh(2), material, Vector3(0, 1.5f, 0));
    renderer_->SetMainView(FrontView());
    // Interface drawn after the 3D image: an 8x8 magenta block in the top-right corner.
    const int ui = engine_->engine().AddHook(
        FramePhase::Render,
        [] {
            // glClear respects the scissor box, which keeps the magenta to 8x8 pixels. The test
            // has to be switched off again, since GL state outlives the hook and would confine
            // later clears to the same corner.
            glEnable(GL_SCISSOR_TEST);
            glScissor(kWidth - 8, kHeight - 8, 8, 8);
            glClearColor(1, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        },
        100);
    // Nothing here creates the folder "shots", so saving the screenshot has to.
    const auto file = dir / "shots" / "frame.png";
    // The request is carried out by the next frame, so the result is looked at only after Frame.
    renderer_->RequestScreenshot(file);
    Frame();
    // Removed before the assertions, because a failing ASSERT leaves the function at once.
    engine_->engine().RemoveHook(ui);
    ASSERT_TRUE(renderer_->lastScreenshotOk());
    auto bytes = FileUtil::ReadFile(file);
    ASSERT_TRUE(bytes.has_value());
    ImageCodec::Image image;
    ASSERT_TRUE(ImageCodec::Decode(*bytes, image, nullptr));
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // Image rows count from the top and screen rows from the bottom: screen row 40 is image row 48
    // - 1 - 40 = 7.
    auto at = [&](int x, int row) { return image.pixels[size_t(row) * size_t(kWidth) + size_t(x)]; };
    EXPECT_TRUE(Near(at(kWidth / 2, kHeight - 1 - 40), Color32(255, 128, 0, 255), 1));
    EXPECT_TRUE(Near(at(kWidth / 2, kHeight - 1 - 5), Color32(Color(0.1f, 0.1f, 0.1f)), 1));
    // Column 62 in the second row from the top lies inside the block, which covers columns 56 to
    // 63 of the top 8 rows.
    EXPECT_TRUE(Near(at(kWidth - 2, 1), Color32(255, 0, 255, 255), 0));
    EXPECT_FALSE(std::filesystem::exists(dir / "shots" / "frame.png.tmp"));
}

TEST_F(GlRenderTest, MeshWithIndicesOutOfRangeIsSkippedWithAWarning) {
    Log::Capture log;
    auto mesh = QuadMesh(2);
    // The quad has 4 vertices, so 3 is the highest valid index.
    mesh->indices.back() = 99;
    mesh->MarkChanged();
    AddMesh("Broken", mesh, Solid(Color::white()), Vector3::zero());
    AddMesh("Fine", QuadMesh(1), Solid(Color::white()), Vector3(0, 0, 1));
    renderer_->SetMainView(FrontView());
    QualitySettings::SetQualityLevel(0);
    Frame();
    // The second frame shows that the warning comes once for the mesh, not once per frame.
    Frame();
    // Only "Fine" is drawn, and without a light there is no shadow pass to add to the count.
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    EXPECT_EQ(test::Mentions(log, "not drawn"), 1);
}

TEST_F(GlRenderTest, ParticlesAreOneDrawCallPerSystemAndAddLight) {
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color::black();
    QualitySettings::SetQualityLevel(0);
    GameObject* go = GameObject::Create("Flash");
    auto* flash = go->AddComponent<ParticleSystem>();
    // With no speed both particles stay at the origin and overlap fully. No steady emission and no
    // fading leave just the burst of two at full colour, so the sum at the middle pixel is known.
    flash->startSpeed = 0.0f;
    flash->startSize = 3.0f;
    flash->startLifetime = 1.0f;
    flash->emissionRate = 0.0f;
    flash->fadeOut = false;
    flash->blend = ParticleBlend::Additive;
    flash->startColors = {Color(0.5f, 0.5f, 0.5f)};
    flash->bursts = {{0.0f, 2}};
    flash->Play();
    renderer_->SetMainView(FrontView());
    Frame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    // Two additive 0.5 (sRGB) quads on black: twice the linear value.
    const Color expected = (Color(0.5f, 0.5f, 0.5f).linear() * 2.0f).gamma();
    // 0.5 is about 0.214 linear; doubled it is 0.428, which is about 0.69 in sRGB, near 175.
    // Adding the sRGB values themselves would give 255.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color32(Color(expected.r, expected.g, expected.b, 1)), 2));
}

TEST(RendererHeadlessTest, CountsCulledDrawsWithoutGl) {
    // The shadow map check further down expects this level's 2048.
    QualitySettings::SetQualityLevel(2);
    test::TestEngine t;
    Renderer& r = t.engine().Service<Renderer>();
    EXPECT_FALSE(r.glReady());
    AddMesh("Front", QuadMesh(1), Solid(Color::white()), Vector3(0, 0, 0));
    AddMesh("Right", QuadMesh(1), Solid(Color::white()), Vector3(1, 0, 0));
    // The camera stands at z -5 looking along +z, so this quad is behind it and is culled.
    AddMesh("Behind", QuadMesh(1), Solid(Color::white()), Vector3(0, 0, -10));
    GameObject* off = AddMesh("Off", QuadMesh(1), Solid(Color::white()), Vector3(0, 0, 0));
    off->SetActive(false);
    auto two = QuadMesh(1);
    // Splits the six indices into two ranges of three, one triangle each. The second material
    // pushed below serves the second range, so this one object costs two draws.
    two->subMeshes = {{0, 3}, {3, 3}};
    GameObject* parts = AddMesh("Parts", two, Solid(Color::white()), Vector3(-1, 0, 0));
    parts->GetComponent<MeshRenderer>()->materials.push_back(Solid(Color::red()));
    r.SetMainView(FrontView());
    t.Frames(1);
    EXPECT_EQ(r.drawCallsLastFrame(), 0); // headless the frame is not worked out unless asked
    EXPECT_EQ(r.trianglesLastFrame(), 0);
    r.SetStatisticsWithoutGl(true);
    r.ClearMainView();
    t.Frames(1);
    EXPECT_EQ(r.drawCallsLastFrame(), 0); // no view
    r.SetMainView(FrontView());
    t.Frames(1);
    EXPECT_EQ(r.drawCallsLastFrame(), 4); // two quads and two sub-meshes; no light, no shadows
    // Two triangles for each of the two whole quads and one for each sub-mesh: 2 + 2 + 1 + 1 = 6.
    EXPECT_EQ(r.trianglesLastFrame(), 6);
    AddSun(Quaternion::Euler(45, 0, 0));
    t.Frames(1);
    EXPECT_GT(r.drawCallsLastFrame(), 4); // the shadow pass draws casters too
    EXPECT_EQ(r.shadowMapSizeLastFrame(), 2048);
    QualitySettings::SetQualityLevel(0);
    t.Frames(1);
    EXPECT_EQ(r.shadowMapSizeLastFrame(), 512); // the cheapest level keeps a small shadow map
}

TEST(RendererHeadlessTest, ReadPixelsGivesTheEmptyFrameColourAndScreenshotsFail) {
    test::TempDir dir;
    test::TestEngine t;
    Renderer& r = t.engine().Service<Renderer>();
    // With the sky off, the colour of an empty frame is the background colour.
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color(0.2f, 0.4f, 0.6f);
    Texture2D tex(2, 1);
    // Without GL there is no frame to copy, so the empty frame's colour is written instead, and
    // only into texel (1, 0).
    tex.ReadPixels(Rect(10, 10, 1, 1), 1, 0);
    EXPECT_EQ(Color32(tex.GetPixel(1, 0)), Color32(51, 102, 153, 255));
    EXPECT_EQ(Color32(tex.GetPixel(0, 0)), Color32(0, 0, 0, 0)); // outside the copied rect
    Log::Capture log;
    r.RequestScreenshot(dir / "x.png");
    t.Frames(1);
    EXPECT_FALSE(r.lastScreenshotOk());
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
    EXPECT_GT(test::Mentions(log, "no GL"), 0);
    // The settings are static, so the changed colour and sky would otherwise carry over into later
    // tests.
    RenderSettings::Reset();
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

// How far a slanted edge strays from a straight line, in pixels (root mean square over the rows):
// each row's coverage of the bright side is where the edge crosses it.
float EdgeRoughness(const std::vector<Color32>& pixels, int width, int rows0, int rows1) {
    std::vector<double> ys, xs;
    for (int y = rows0; y < rows1; ++y) {
        double covered = 0;
        // Twenty white pixels and one at half brightness add up to about 20.5, the crossing point
        // to a fraction of a pixel. This holds only while the bright side is one unbroken run from
        // the left.
        for (int x = 0; x < width; ++x) covered += pixels[size_t(y * width + x)].g / 255.0;
        ys.push_back(y);
        xs.push_back(covered);
    }
    const double n = double(ys.size());
    // Least-squares fit of x = at0 + slope * y. Crossings 1, 2, 3 on rows 0, 1, 2 give slope (3 *
    // 8 - 3 * 6) / (3 * 5 - 3 * 3) = 1 and at0 = (6 - 3) / 3 = 1, so the roughness is 0. At least
    // two rows are needed, or the divisor is zero.
    double sy = 0, sx = 0, syy = 0, syx = 0;
    for (size_t i = 0; i < ys.size(); ++i) sy += ys[i], sx += xs[i], syy += ys[i] * ys[i], syx += ys[i] * xs[i];
    const double slope = (n * syx - sy * sx) / (n * syy - sy * sy), at0 = (sx - slope * sy) / n;
    double sq = 0;
    for (size_t i = 0; i < ys.size(); ++i) sq += (xs[i] - (at0 + slope * ys[i])) * (xs[i] - (at0 + slope * ys[i]));
    return float(std::sqrt(sq / n));
}

// The first-launch quality draws a smaller image without multisampling; its edges are smoothed on
// the way to the screen, so a slanted edge comes out nearly as straight as at the highest level.
TEST_F(GlRenderTest, LowQualitySmoothsEdges) {
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color::black();
    // White ambient light and no sun make the slab evenly white, so partly covered pixels at the
    // edge are all that varies.
    RenderSettings::ambientLight = Color::white();
    // Half of 6 to the right of -3.2 puts the slab's right edge near the middle of the view. The
    // tilt of 14 degrees makes it cross pixel columns, which is where steps would show.
    AddMesh("Slab", QuadMesh(6), Solid(Color::white()), Vector3(-3.2f, 0, 0), Quaternion::Euler(0, 0, 14));
    renderer_->SetMainView(FrontView());
    // Indexed by level; level 1 is not drawn and its entry stays 0.
    float roughness[3] = {};
    for (int level : {0, 2}) {
        QualitySettings::SetQualityLevel(level);
        Frame();
        Texture2D frame(kWidth, kHeight, TextureFormat::RGB24);
        frame.ReadPixels(Rect(0, 0, float(kWidth), float(kHeight)), 0, 0);
        // Measures rows 6 to 41, leaving out six at the top and six at the bottom.
        roughness[level] = EdgeRoughness(frame.GetPixels32(), kWidth, 6, kHeight - 6);
    }
    EXPECT_TRUE(QualitySettings::levels()[0].fxaa);
    EXPECT_EQ(QualitySettings::levels()[0].msaaSamples, 0);
    // Measured: 0.31 px unsmoothed, 0.21 smoothed, 0.12 with four samples at High.
    EXPECT_LT(roughness[0], 0.26f) << "high: " << roughness[2];
}

} // namespace
} // namespace hideout
