/*
 * Checks how a camera converts between pixels, viewport, rays and world points, which camera
 * counts as the main one, and what view reaches the renderer. The fixture places a turned and
 * tilted camera away from the origin on an 800x400 screen, so mixed-up axes, a missing offset or a
 * wrong aspect ratio show up in the numbers. Expected points are built from the camera's own axes.
 * The tests of the main camera create their own engine because they must start with no camera at
 * all.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Compares each component on its own, so the tolerance applies per axis and a failure shows which
// axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 400);
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition({1.0f, 2.0f, 3.0f});
        go->transform()->SetRotation(Quaternion::Euler(10.0f, 30.0f, 0.0f));
        cam = go->AddComponent<Camera>();
    }
    // The screen size is set through static calls and is not part of the fixture, so it has to be
    // put back for tests that run later in the same process.
    void TearDown() override { Screen::SetSize(1280, 720); }

    // Direction of a ray in the camera's own axes.
    Vector3 LocalDirection(const Ray& r) const { return cam->transform()->rotation().Inverse() * r.direction; }

    test::TestEngine t;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, CentreRayIsForwardFromTheNearPlane) {
    const Ray r = cam->ScreenPointToRay({400.0f, 200.0f, 0.0f});
    ExpectNear(r.direction, cam->transform()->forward());
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(r.origin, cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane);
}

// fov 60 on a 2:1 screen: the top edge is 30 degrees up, the right edge atan(2 tan 30) across.
TEST_F(CameraTest, EdgeRaysOpenAtTheFieldOfView) {
    const float t30 = std::tan(30.0f * Mathf::Deg2Rad);
    struct Case {
        Vector3 pixel;
        Vector3 local; // expected direction in camera axes, before normalising
    } cases[] = {
        {{400.0f, 400.0f, 0.0f}, {0.0f, t30, 1.0f}},        {{400.0f, 0.0f, 0.0f}, {0.0f, -t30, 1.0f}},
        {{800.0f, 200.0f, 0.0f}, {2.0f * t30, 0.0f, 1.0f}}, {{0.0f, 400.0f, 0.0f}, {-2.0f * t30, t30, 1.0f}},
        {{600.0f, 100.0f, 0.0f}, {t30, -0.5f * t30, 1.0f}},
    };
    // In the last case the pixel (600, 100) is halfway from the centre to the right edge and
    // halfway to the bottom, so its direction has half of each edge's slope: 0.5 * 2 * tan 30
    // across and -0.5 * tan 30 up.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixel.x << "," << c.pixel.y);
        ExpectNear(LocalDirection(cam->ScreenPointToRay(c.pixel)), c.local.normalized());
    }
    // Half of 90 degrees has a tangent of 1, so the top edge goes up exactly as fast as it goes
    // forward.
    cam->fieldOfView = 90.0f;
    ExpectNear(LocalDirection(cam->ScreenPointToRay({400.0f, 400.0f, 0.0f})), Vector3(0.0f, 1.0f, 1.0f).normalized());
}

TEST_F(CameraTest, WorldToScreenRoundTripsAndAgreesWithTheRendererProjection) {
    const Vector3 f = cam->transform()->forward(), r = cam->transform()->right(), u = cam->transform()->up();
    const Vector3 p0 = cam->transform()->position();
    const Vector3 points[] = {p0 + f * 5.0f, p0 + f * 2.0f + r * 1.5f - u * 0.5f, p0 + f * 40.0f + u * 9.0f,
                              p0 + f * 0.5f - r * 0.4f};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // Taken after the projection mode is set, since the view it is built from depends on that
        // mode.
        const Matrix4x4 clip = cam->renderView().GlViewProjection(cam->aspect());
        for (const Vector3& p : points) {
            SCOPED_TRACE(::testing::Message() << "ortho " << ortho << " point " << p.x << "," << p.y << "," << p.z);
            const Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
            const Ray ray = cam->ScreenPointToRay(s);
            // The distance along the ray to the place nearest p. If the ray really passes through
            // p, the point at that distance is p itself. This holds for both projections, although
            // orthographic rays do not share one starting point.
            const float along = Vector3::Dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p, 1e-3f);
            // Screen z is the depth along the camera's forward axis, not the length of the ray, so
            // off-axis points have a z smaller than their distance.
            EXPECT_NEAR(s.z, Vector3::Dot(p - p0, f), 1e-4f);
            // Where the renderer puts the point: clip space, divide, viewport.
            const Vector4 c = clip * Vector4(p, 1.0f);
            EXPECT_NEAR((c.x / c.w * 0.5f + 0.5f) * 800.0f, s.x, 2e-2f);
            EXPECT_NEAR((c.y / c.w * 0.5f + 0.5f) * 400.0f, s.y, 2e-2f);
            // The camera's public matrices must put the point at the same horizontal place as the
            // renderer's combined matrix.
            const Vector4 c2 = cam->projectionMatrix() * (cam->worldToCameraMatrix() * Vector4(p, 1.0f));
            EXPECT_NEAR(c2.x / c2.w, c.x / c.w, 1e-4f);
        }
    }
}

TEST_F(CameraTest, PointsBehindHaveNegativeDepth) {
    const Vector3 behind = cam->transform()->position() - cam->transform()->forward() * 3.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint(behind).z, -3.0f, 1e-4f);
    // The camera's own position has depth 0, where a plain perspective divide would divide by
    // zero. x and y must still be finite.
    const Vector3 v = cam->WorldToViewportPoint(cam->transform()->position());
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(CameraTest, ViewportRectMapsScreenPixels) {
    // The viewport covers x from 400 to 800, so its centre is pixel (600, 200). Pixel (700, 100)
    // is (700 - 400) / 400 = 0.75 across and 100 / 400 = 0.25 up, and z passes through unchanged.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f); // right half: 400x400, aspect 1
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    ExpectNear(cam->ScreenPointToRay({600.0f, 200.0f, 0.0f}).direction, cam->transform()->forward());
    ExpectNear(cam->ScreenToViewportPoint({700.0f, 100.0f, 2.0f}), {0.75f, 0.25f, 2.0f});
    ExpectNear(cam->ViewportToScreenPoint({0.75f, 0.25f, 2.0f}), {700.0f, 100.0f, 2.0f});
}

// An untagged camera serves as the fallback while no tagged one is enabled. No frame is stepped,
// so changes of tag, enabled state and active state must take effect at once.
TEST(CameraMainTest, PrefersTheTaggedEnabledCamera) {
    test::TestEngine t;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = GameObject::Create("A")->AddComponent<Camera>();
    auto* tagged = GameObject::Create("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The renderer draws with the pose the camera has after the camera step of the same frame.
TEST(CameraMainTest, SubmitsItsViewToTheRendererEveryFrame) {
    test::TestEngine t;
    auto* cam = GameObject::Create("Main")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    cam->fieldOfView = 45.0f;
    cam->nearClipPlane = 0.5f;
    cam->cullingMask = 0x0Fu;
    cam->transform()->SetPosition({0.0f, 1.0f, -4.0f});
    t.Frames(1);
    auto* renderer = t.engine().FindService<Renderer>();
    ASSERT_NE(renderer, nullptr);
    // Checked first because the next line dereferences the optional.
    ASSERT_TRUE(renderer->mainView().has_value());
    const RenderView& view = *renderer->mainView();
    EXPECT_EQ(view.worldToCamera, cam->worldToCameraMatrix());
    EXPECT_EQ(view.fieldOfView, 45.0f);
    EXPECT_EQ(view.nearClip, 0.5f);
    EXPECT_EQ(view.cullingMask, 0x0Fu);
    ExpectNear(view.cameraPosition(), {0.0f, 1.0f, -4.0f});
}

} // namespace
} // namespace hideout
