// The tween runner's cost per frame: many value tweens, UI-style sequences, and kills by target.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace hideout {
namespace {

// `count` endless float tweens, half of them on real time, each writing its own value.
void BM_FrameWithFloatTweens(benchmark::State& state) {
    Engine engine;
    const int count = int(state.range(0));
    std::vector<float> values(size_t(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[size_t(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + float(i % 7) * 0.1f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(i % 2 == 0);
    }
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = count;
}
BENCHMARK(BM_FrameWithFloatTweens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Countdown-like sequences: fade + scale joined, an interval, fade + scale back, a callback; endless.
void BM_FrameWithSequences(benchmark::State& state) {
    Engine engine;
    const int count = int(state.range(0));
    std::vector<Vector3> scales(static_cast<size_t>(count));
    std::vector<Color> colors(static_cast<size_t>(count));
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        Vector3* s = &scales[size_t(i)];
        Color* c = &colors[size_t(i)];
        auto alpha = [c](float to) { return Tweens::To([c] { return *c; }, [c](Color x) { *c = x; }, Color(1, 1, 1, to), 0.3f); };
        auto scale = [s](float to) {
            return Tweens::To([s] { return *s; }, [s](Vector3 x) { *s = x; }, Vector3(to, to, to), 0.3f);
        };
        Sequence::Create()
            .Append(alpha(1))
            .Join(scale(1.2f))
            .AppendInterval(0.75f)
            .Append(alpha(0))
            .Join(scale(1))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1)
            .SetUpdate(true);
    }
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    benchmark::DoNotOptimize(calls);
    state.counters["sequences"] = count;
}
BENCHMARK(BM_FrameWithSequences)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct Widget : Component {};

// Making a fade on a target and killing it by target again, as a screen that re-opens does.
void BM_MakeAndKillByTarget(benchmark::State& state) {
    Engine engine;
    std::vector<Widget*> widgets;
    for (int i = 0; i < 200; ++i) widgets.push_back(GameObject::Create("W")->AddComponent<Widget>());
    float v = 0;
    for (int i = 0; i < 200; ++i)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 10.0f).SetTarget(widgets[size_t(i)]);
    size_t next = 0;
    for (auto _ : state) {
        Widget* w = widgets[next++ % widgets.size()];
        Tweens::Kill(w);
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 10.0f).SetTarget(w);
        engine.Step(1.0 / 60);
    }
    state.counters["live"] = Tweens::activeCount();
}
BENCHMARK(BM_MakeAndKillByTarget)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
