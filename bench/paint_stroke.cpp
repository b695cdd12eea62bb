// One brush stroke on a character rig: 16 parts, each with a 256x256 paint texture whose UVs
// cover it whole (the worst case for the texel map).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/Paintable.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace hideout {
namespace {

// Times a brush stroke, the ray test behind it and the set-up of a single part. AddPart turns a
// table entry into a paintable capsule, and Rig assembles all of them with a brush and steps the
// engine once before anything is measured. The stroke and ray benchmarks then aim the same fixed
// ray at the chest, so their figures can be set against each other.
struct Part {
    const char* name;
    Vector3 position;
    float radius, height;
};

// A standing figure about 1.8 m tall, facing -z.
constexpr Part kRig[16] = {
    {"Head", {0.0f, 1.65f, 0.0f}, 0.11f, 0.26f},        {"Chest", {0.0f, 1.35f, 0.0f}, 0.17f, 0.36f},
    {"Belly", {0.0f, 1.12f, 0.0f}, 0.15f, 0.30f},       {"Hips", {0.0f, 0.93f, 0.0f}, 0.16f, 0.32f},
    {"UpperArmL", {-0.28f, 1.30f, 0.0f}, 0.06f, 0.32f}, {"UpperArmR", {0.28f, 1.30f, 0.0f}, 0.06f, 0.32f},
    {"ForearmL", {-0.30f, 1.02f, 0.0f}, 0.05f, 0.28f},  {"ForearmR", {0.30f, 1.02f, 0.0f}, 0.05f, 0.28f},
    {"HandL", {-0.31f, 0.82f, 0.0f}, 0.045f, 0.14f},    {"HandR", {0.31f, 0.82f, 0.0f}, 0.045f, 0.14f},
    {"ThighL", {-0.10f, 0.62f, 0.0f}, 0.08f, 0.42f},    {"ThighR", {0.10f, 0.62f, 0.0f}, 0.08f, 0.42f},
    {"ShinL", {-0.10f, 0.25f, 0.0f}, 0.06f, 0.40f},     {"ShinR", {0.10f, 0.25f, 0.0f}, 0.06f, 0.40f},
    {"FootL", {-0.10f, 0.04f, -0.05f}, 0.05f, 0.20f},   {"FootR", {0.10f, 0.04f, -0.05f}, 0.05f, 0.20f},
};

Paintable* AddPart(const Part& p, Transform* root) {
    // Lasts until the function returns, so the texture size below is still set within the scope.
    Engine::BuildScope scope;
    auto* go = GameObject::Create(p.name, root);
    go->transform()->SetLocalPosition(p.position);
    go->AddComponent<MeshFilter>(Primitives::Capsule(p.radius, p.height, 24));
    go->AddComponent<MeshRenderer>(std::make_shared<Material>());
    auto* paintable = go->AddComponent<Paintable>();
    paintable->textureSize = 256;
    return paintable;
}

struct Rig {
    // Declared first, so the engine exists before the constructor creates objects and is destroyed
    // last.
    Engine engine;
    PaintBrush* brush = nullptr;
    Rig() {
        auto* root = GameObject::Create("Rig")->transform();
        for (const Part& p : kRig) AddPart(p, root);
        brush = GameObject::Create("Brush")->AddComponent<PaintBrush>();
        brush->radius = 0.2f;
        engine.Step(1.0 / 60);
    }
};

// From in front of the chest, as a touch in the paint view would.
Ray ChestRay() { return Ray({0.3f, 1.5f, -2.5f}, Vector3(0.0f, 1.3f, 0.0f) - Vector3(0.3f, 1.5f, -2.5f)); }

// Brush radius in centimetres: the paint view's slider runs from 13 to 20.
void BM_PaintStroke(benchmark::State& state) {
    Rig rig;
    // The argument is whole centimetres: 13 becomes 0.13 m and replaces the radius set by Rig.
    rig.brush->radius = static_cast<float>(state.range(0)) / 100.0f;
    // Starts in front of the figure, slightly above and to one side; the direction comes out as
    // (-0.3, -0.2, 2.5).
    const Ray ray = ChestRay();
    PaintHit hit;
    int texels = 0, parts = 0;
    // An untimed trial stroke that counts the texels and parts the sphere reaches, for the
    // counters. If the ray misses, both stay 0.
    if (PaintBrush::RaycastPaintables(ray, hit)) {
        for (Paintable* p : Paintable::All()) {
            const int n = p->PaintSphere(hit.point, rig.brush->radius, Color::green());
            texels += n;
            parts += n > 0;
        }
    }
    int i = 0;
    for (auto _ : state) {
        // Alternates red and blue, beginning with red, so each stroke lays down a different colour
        // from the one before.
        rig.brush->color = (++i & 1) ? Color::red() : Color::blue();
        benchmark::DoNotOptimize(rig.brush->Paint(ray));
    }
    state.counters["texels"] = texels;
    state.counters["parts"] = parts;
}
BENCHMARK(BM_PaintStroke)->Arg(13)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_RaycastPaintables(benchmark::State& state) {
    Rig rig;
    const Ray ray = ChestRay();
    PaintHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(PaintBrush::RaycastPaintables(ray, hit));
}
BENCHMARK(BM_RaycastPaintables)->Unit(benchmark::kMicrosecond);

// Setting one part up: its texture and its texel map.
void BM_PaintablePartSetUp(benchmark::State& state) {
    Engine engine;
    auto* root = GameObject::Create("Rig")->transform();
    for (auto _ : state) {
        // Entry 1 is the chest, the part with the largest radius.
        Paintable* p = AddPart(kRig[1], root);
        // Removing the part and stepping the engine happen off the clock, so only AddPart is
        // measured.
        state.PauseTiming();
        Object::Destroy(p->gameObject());
        engine.Step(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaintablePartSetUp)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
