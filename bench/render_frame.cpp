// Cost of the renderer: one frame of a lit, shadowed scene at 1280x720 offscreen per quality level,
// the same frame worked out without GL, and one eyedropper sample of the finished frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace hideout {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A unit box, clockwise front faces seen from outside.
MeshPtr Box() {
    auto m = std::make_shared<Mesh>();
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& f : n) {
        // Two axes in the face, ordered so the winding is clockwise seen from outside.
        const Vector3 u = std::abs(f.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 v = Vector3::Cross(f, u);
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        const Vector3 c = f * 0.5f;
        m->vertices.push_back(c - u * 0.5f - v * 0.5f);
        m->vertices.push_back(c + u * 0.5f - v * 0.5f);
        m->vertices.push_back(c + u * 0.5f + v * 0.5f);
        m->vertices.push_back(c - u * 0.5f + v * 0.5f);
        for (int i = 0; i < 4; ++i) m->normals.push_back(f);
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->MarkChanged();
    return m;
}

MeshPtr Ground(float size, int cells) {
    auto m = std::make_shared<Mesh>();
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            m->vertices.push_back({(float(x) / cells - 0.5f) * size, 0, (float(z) / cells - 0.5f) * size});
            m->normals.push_back(Vector3::up());
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const uint32_t a = uint32_t(z * (cells + 1) + x), b = a + uint32_t(cells + 1);
            m->indices.insert(m->indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    m->MarkChanged();
    return m;
}

// A level-sized scene: a ground, 200 props in 8 colours, a sun with soft shadows.
void BuildScene() {
    RandomStream random(7);
    auto box = Box();
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>(Ground(60, 30));
    auto groundMaterial = std::make_shared<Material>();
    groundMaterial->color = Color(0.55f, 0.6f, 0.5f);
    ground->AddComponent<MeshRenderer>(groundMaterial);
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>();
        m->color = Color::HSVToRGB(i / 8.0f, 0.6f, 0.9f);
        m->smoothness = 0.3f;
        materials.push_back(m);
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Prop");
        const Vector3 size(random.Range(0.5f, 3.0f), random.Range(0.5f, 4.0f), random.Range(0.5f, 3.0f));
        go->transform()->SetPosition({random.Range(-28.0f, 28.0f), size.y * 0.5f, random.Range(-28.0f, 28.0f)});
        go->transform()->SetRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
        go->transform()->SetLocalScale(size);
        go->AddComponent<MeshFilter>(box);
        go->AddComponent<MeshRenderer>(materials[size_t(i % 8)]);
    }
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
}

RenderView ThirdPersonView() { return RenderView::FromPose(Vector3(0, 4, -12), Quaternion::Euler(15, 0, 0)); }

OffscreenContext* Context() {
    static OffscreenContext* context = [] {
        auto* c = new OffscreenContext();
        std::string error;
        if (!c->Create(kWidth, kHeight, &error)) {
            delete c;
            return static_cast<OffscreenContext*>(nullptr);
        }
        return c;
    }();
    return context;
}

void BM_FrameAt1280x720(benchmark::State& state) {
    OffscreenContext* context = Context();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    {
        Engine engine;
        Renderer& renderer = engine.Service<Renderer>();
        std::string error;
        if (!renderer.InitializeGL(kWidth, kHeight, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        BuildScene();
        renderer.SetMainView(ThirdPersonView());
        engine.Step(1.0 / 60);
        glFinish();
        for (auto _ : state) {
            engine.Step(1.0 / 60);
            glFinish(); // the frame is done when the driver is
        }
        state.SetLabel(QualitySettings::current().name);
        state.counters["draw_calls"] = renderer.drawCallsLastFrame();
        state.counters["triangles"] = static_cast<double>(renderer.trianglesLastFrame());
        state.counters["shadow_map"] = renderer.shadowMapSizeLastFrame();
    }
    QualitySettings::SetQualityLevel(0);
}
BENCHMARK(BM_FrameAt1280x720)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Culling, sorting and shadow fitting alone: what a frame costs before it reaches GL.
void BM_HeadlessFramePlan(benchmark::State& state) {
    QualitySettings::SetQualityLevel(2);
    {
        Engine engine;
        Renderer& renderer = engine.Service<Renderer>();
        BuildScene();
        renderer.SetMainView(ThirdPersonView());
        engine.Step(1.0 / 60);
        for (auto _ : state) benchmark::DoNotOptimize(renderer.Plan());
        state.counters["draw_calls"] = renderer.Plan().drawCalls;
    }
    QualitySettings::SetQualityLevel(0);
}
BENCHMARK(BM_HeadlessFramePlan)->Unit(benchmark::kMicrosecond);

// The eyedropper's cost on a frame: whole frames (glFinish stands for the present, which waits for
// the frame to be drawn) with no sample, with the waiting read (1x1 straight into a texture, apply,
// read the pixel: the CPU waits for the GPU to finish the frame) and with the asynchronous read the
// eyedropper makes (a GPU copy of the pixel, collected in a later frame). The counter "in_sample_us"
// is the time spent inside the sampling calls alone.
enum class Sampling { None, Waiting, Async };

void BM_FrameWithEyedropperSample(benchmark::State& state) {
    const auto mode = static_cast<Sampling>(state.range(0));
    OffscreenContext* context = Context();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Engine engine;
    Renderer& renderer = engine.Service<Renderer>();
    std::string error;
    if (!renderer.InitializeGL(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildScene();
    renderer.SetMainView(ThirdPersonView());
    engine.Step(1.0 / 60);
    glFinish();
    auto sample = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
    PixelReadback reads;
    Color last;
    double inSample = 0.0;
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        const auto start = std::chrono::steady_clock::now();
        if (mode == Sampling::Async) {
            reads.Request(640, 360);
            while (auto c = reads.Collect()) last = Color(*c);
        } else if (mode == Sampling::Waiting) {
            sample->ReadPixels(Rect(640, 360, 1, 1), 0, 0);
            sample->Apply();
            last = sample->GetPixel(0, 0);
        }
        inSample += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        glFinish();
        benchmark::DoNotOptimize(last);
    }
    while (reads.Collect(true)) {}
    state.SetLabel(mode == Sampling::None ? "no sample" : mode == Sampling::Waiting ? "waiting read" : "asynchronous read");
    state.counters["in_sample_us"] = 1e6 * inSample / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_FrameWithEyedropperSample)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
