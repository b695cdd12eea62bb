// Building a level scene: reading and checking its file, the objects, meshes and physics shapes,
// and the nav mesh bake. Must stay well under 150 ms per shipped level, under 2 s for any valid one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "scenes/AssetPath.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/LevelScenes.h"
#include "support/LimitsLevel.h"

namespace hideout {
namespace {

void BM_BuildLevelScene(benchmark::State& state, const std::string& level) {
    Log::SetEnabled(false);
    RegisterGameLayers();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        GameObject* root = BuildLevelScene(level);
        Physics::SyncTransforms(); // the physics shapes are made by now
        benchmark::DoNotOptimize(root);
        if (!root || !engine->Service<NavMesh>().HasMesh()) state.SkipWithError("level did not build");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    Log::SetEnabled(true);
}

// The bake alone, from the level's collision shapes.
void BM_BakeLevelNavMesh(benchmark::State& state, const std::string& level) {
    Log::SetEnabled(false);
    Engine engine;
    const auto file = AssetPath("levels/" + level + ".json");
    auto loaded = file ? LevelLoader::LoadFile(*file) : LevelLoadResult{std::nullopt, "no assets folder"};
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const auto sources = LevelNavSources(*loaded.level);
    for (auto _ : state) benchmark::DoNotOptimize(engine.Service<NavMesh>().Bake(sources));
    Log::SetEnabled(true);
}

// A level at every limit of the format (4,000 of the largest props over an open floor), nav mesh
// bake included: must build in under 2 s.
void BM_BuildLimitsLevel(benchmark::State& state) {
    Log::SetEnabled(false);
    RegisterGameLayers();
    const LevelLoadResult loaded = LevelLoader::Parse(test::LimitsLevelJson(), "limits.json");
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        GameObject* root = BuildLevel(*loaded.level);
        Physics::SyncTransforms();
        benchmark::DoNotOptimize(root);
        if (!root || !engine->Service<NavMesh>().HasMesh()) state.SkipWithError("the level did not bake");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    Log::SetEnabled(true);
}
BENCHMARK(BM_BuildLimitsLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bake alone of that level.
void BM_BakeLimitsLevel(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    const LevelLoadResult loaded = LevelLoader::Parse(test::LimitsLevelJson(), "limits.json");
    if (!loaded.ok()) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const auto sources = LevelNavSources(*loaded.level);
    for (auto _ : state)
        if (!engine.Service<NavMesh>().Bake(sources)) state.SkipWithError("the level did not bake");
    Log::SetEnabled(true);
}
BENCHMARK(BM_BakeLimitsLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

const int kRegistered = [] {
    for (const char* level : {"Garden", "House", "Warehouse"}) {
        benchmark::RegisterBenchmark((std::string("BM_BuildLevelScene/") + level).c_str(), BM_BuildLevelScene, level)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_BakeLevelNavMesh/") + level).c_str(), BM_BakeLevelNavMesh, level)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
