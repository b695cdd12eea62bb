// The engine's own cost per frame: dispatching steps to a scene's components and checking waiting tasks.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hideout {
namespace {

// Measures Engine::Step on two scenes where the components do next to nothing, so the time is
// mostly the engine's own. One scene has many components that just count their calls, the other
// many tasks that stay suspended. Both step once before timing, which keeps first-frame work out
// of the figures.
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

struct Fixed : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// 300 objects in small hierarchies with 1,000 components besides their transforms.
void BM_FrameWith300ObjectsAnd1000Components(benchmark::State& state) {
    Engine engine;
    int components = 0;
    GameObject* root = nullptr;
    for (int i = 0; i < 300; ++i) {
        // Objects 0, 10, 20 and so on are roots, and the nine after each become its children.
        // Object 0 sets root before any child reads it.
        GameObject* go = GameObject::Create("Object" + std::to_string(i), i % 10 ? root->transform() : nullptr);
        if (i % 10 == 0) root = go;
        const int count = i < 100 ? 4 : 3; // 100*4 + 200*3 = 1000
        for (int c = 0; c < count; ++c, ++components) {
            // One Fixed per object gives 300 of them and 700 Tickers.
            if (c == 0)
                go->AddComponent<Fixed>();
            else
                go->AddComponent<Ticker>();
        }
    }
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.counters["components"] = components;
}
BENCHMARK(BM_FrameWith300ObjectsAnd1000Components)->Unit(benchmark::kMicrosecond);

// At 1/60 s a step this wait needs 6e10 steps, so it stays pending throughout.
Task<void> LongWait() { co_await WaitSeconds(1e9); }

void BM_FrameWith10000WaitingTasks(benchmark::State& state) {
    Engine engine;
    auto* host = GameObject::Create("Host")->AddComponent<Ticker>();
    for (int i = 0; i < 10000; ++i) host->StartTask(LongWait());
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWith10000WaitingTasks)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
