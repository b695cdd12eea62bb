#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/camera/OffscreenScene.h"

namespace hideout {
namespace {

using CameraRenderTest = test::OffscreenScene;

// A square of side `size` facing -z in its own space.
MeshPtr Square(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    m->vertices = {{-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->MarkChanged();
    return m;
}

// A small square (4 pixels wide) placed on the ray through one pixel shows on that pixel and not
// 6 pixels beside it, with the camera moved by the brain in the same frame.
TEST_F(CameraRenderTest, DrawnImageMatchesScreenPointToRay) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    go->AddComponent<CameraBrain>();
    auto* vcam = GameObject::Create("Vcam")->AddComponent<VirtualCamera>();
    vcam->fieldOfView = 50.0f;
    vcam->transform()->SetPositionAndRotation({2.0f, 1.0f, -3.0f}, Quaternion::Euler(15.0f, -20.0f, 0.0f));

    auto mat = std::make_shared<Material>();
    mat->color = Color::red();
    mat->unlit = true;
    auto* marker = GameObject::Create("Marker");
    marker->AddComponent<MeshFilter>(Square(0.6f));
    marker->AddComponent<MeshRenderer>(mat);

    const Vector3 pixel(70.5f, 15.5f, 0.0f);
    // Where the camera will stand after the brain's step.
    auto* probe = GameObject::Create("Probe")->AddComponent<Camera>();
    probe->fieldOfView = 50.0f;
    probe->transform()->SetPositionAndRotation(vcam->transform()->position(), vcam->transform()->rotation());
    const Ray ray = probe->ScreenPointToRay(pixel);
    marker->transform()->SetPositionAndRotation(ray.GetPoint(10.0f), probe->transform()->rotation());
    probe->SetEnabled(false);

    engine_->Frames(1);
    EXPECT_EQ(cam->fieldOfView, 50.0f);
    const Color32 red(255, 0, 0, 255);
    EXPECT_TRUE(Near(Pixel(70, 15), red));
    for (const auto& [x, y] : {std::pair{64, 15}, {76, 15}, {70, 9}, {70, 21}, {48, 32}})
        EXPECT_FALSE(Near(Pixel(x, y), red)) << x << "," << y;
}

} // namespace
} // namespace hideout
