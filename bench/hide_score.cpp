// The hide score: its per-frame step, and the uncached surroundings test each seeker calls every frame,
// on a real level.
#include <benchmark/benchmark.h>

#include "match/GameMode.h"
#include "match/HideScore.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "scenes/GameScenes.h"

namespace hideout {
namespace {

struct Level {
    Engine engine;
    HideScore* score = nullptr;
    explicit Level(const char* name) {
        RegisterGameScenes(engine);
        engine.LoadScene(name);
        engine.Step(1.0 / 60);
        engine.Step(1.0 / 60);
        score = GameObject::Find("HideScore")->GetComponent<HideScore>();
    }
};

void BM_HideScoreFrameStep(benchmark::State& state) {
    Level level("Garden");
    HideScore* score = level.score;
    for (auto _ : state) {
        score->Step();
        benchmark::DoNotOptimize(score->totalHideScore);
    }
}
BENCHMARK(BM_HideScoreFrameStep)->Unit(benchmark::kMicrosecond);

void BM_SurroundingsTestUncached(benchmark::State& state) {
    Level level("Garden");
    HideScore* score = level.score;
    for (auto _ : state) benchmark::DoNotOptimize(score->GetEnvScore());
}
BENCHMARK(BM_SurroundingsTestUncached)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
