/*
 * Gives render tests small scenes and a GL context to draw them in. Free helpers make meshes,
 * materials and objects, while the fixture keeps one offscreen context for a suite and builds a
 * new engine for each test. A test sets its settings and objects, runs a frame, then reads pixels,
 * counted from the bottom-left corner, and compares them within a tolerance.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "support/TestEngine.h"

namespace hideout::test {

// A square of side `size` in the local x/y plane, its front facing -z.
inline MeshPtr QuadMesh(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    m->vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles run clockwise seen from -z with +x to the right, which makes that side the
    // front. Reversed, the quad would be culled there.
    m->indices = {0, 1, 2, 0, 2, 3};
    m->RecalculateNormals();
    m->MarkChanged();
    return m;
}

inline MaterialPtr Solid(const Color& c, float smoothness = 0.0f) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->smoothness = smoothness;
    return m;
}

inline GameObject* AddMesh(const std::string& name, MeshPtr mesh, MaterialPtr material, const Vector3& position,
                           const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(position, rotation);
    go->AddComponent<MeshFilter>(std::move(mesh));
    go->AddComponent<MeshRenderer>(std::move(material));
    return go;
}

inline Light* AddSun(const Quaternion& rotation, float intensity = 1.0f, LightShadows shadows = LightShadows::Soft) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->SetRotation(rotation);
    Light* l = go->AddComponent<Light>();
    l->intensity = intensity;
    l->shadows = shadows;
    return l;
}

// Screen pixel (bottom-left origin) of a world point seen through the view.
inline Vector2 Project(const RenderView& view, const Vector3& p, int width, int height) {
    // Dividing by w gives -1 to 1 across the frame: 0.5 at width 64 becomes (0.5 * 0.5 + 0.5) * 64
    // = 48. The point has to lie in front of the camera, since w is not checked.
    const Vector4 clip = view.GlViewProjection(float(width) / float(height)) * Vector4(p, 1.0f);
    return {(clip.x / clip.w * 0.5f + 0.5f) * float(width), (clip.y / clip.w * 0.5f + 0.5f) * float(height)};
}

// Engine + renderer drawing into one offscreen GL context shared by the suite.
class GlRenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    static void SetUpTestSuite() {
        // SDL reads this variable when its video part starts, so it is set before the context is
        // created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        context_ = new OffscreenContext();
        std::string error;
        if (!context_->Create(kWidth, kHeight, &error)) {
            // A null context_ marks the failure; the text is kept so that SetUp can report it in
            // each test.
            contextError_ = error;
            delete context_;
            context_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs and then resets an
        // empty engine_.
        ASSERT_NE(context_, nullptr) << contextError_;
        ASSERT_TRUE(context_->MakeCurrent());
        engine_ = std::make_unique<TestEngine>();
        // Starts each test at the highest level, whatever an earlier test chose.
        QualitySettings::SetQualityLevel(2);
        renderer_ = &engine_->engine().Service<Renderer>();
        std::string error;
        ASSERT_TRUE(renderer_->InitializeGL(kWidth, kHeight, &error)) << error;
    }
    void TearDown() override {
        // renderer_ points into the engine and must not be used after this. The engine goes before
        // the suite deletes the context it draws with.
        engine_.reset();
    }

    // The frame's pixel, read back through a texture as the game does.
    Color32 Pixel(int x, int y) {
        Texture2D t(1, 1, TextureFormat::RGB24);
        t.ReadPixels(Rect(float(x), float(y), 1, 1), 0, 0);
        return Color32(t.GetPixel(0, 0));
    }
    void Frame() { engine_->Frames(1); }

    inline static OffscreenContext* context_ = nullptr;
    inline static std::string contextError_;
    std::unique_ptr<TestEngine> engine_;
    Renderer* renderer_ = nullptr;
};

// Captured lines that contain `text`.
inline int Mentions(const Log::Capture& log, std::string_view text) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& l : log.Lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

// The tolerance holds for each channel by itself. Alpha is not compared, so a test that cares
// about it needs its own check.
inline ::testing::AssertionResult Near(const Color32& got, const Color32& want, int tolerance = 2) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ") want ("
                                         << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

} // namespace hideout::test
