// Game-logic time of one match frame (everything but drawing: scripts, physics, navigation,
// animation) on the largest level, Garden, with 0, 1, 4 and 16 seekers. With 16 it must stay
// under 1 ms. The seekers roam, get alerted and search; in the firing case every one of them
// fires at the player, who is flagged dead so that the match goes on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "match/ThirdPersonController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "scenes/AssetPath.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/match/MatchScene.h"
#include "seekers/BulletPool.h"
#include "seekers/EnemyAI.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;

// The level with `count` seekers: the file's own, then copies starting on its spawn points.
LevelData Garden(int count) {
    const auto file = AssetPath("levels/Garden.json");
    auto loaded = file ? LevelLoader::LoadFile(*file) : LevelLoadResult{std::nullopt, "no assets folder"};
    if (!loaded.ok()) return {};
    LevelData level = *loaded.level;
    const std::vector<SeekerData> base = level.seekers;
    level.seekers.clear();
    for (int i = 0; i < count && !base.empty(); ++i) {
        SeekerData s = base[static_cast<size_t>(i) % base.size()];
        const size_t round = static_cast<size_t>(i) / base.size();
        if (round > 0 && !level.spawnPoints.empty())
            s.spawn = level.spawnPoints[(static_cast<size_t>(i) - base.size()) % level.spawnPoints.size()].position;
        level.seekers.push_back(s);
    }
    return level;
}

struct Match {
    std::filesystem::path prefs;
    std::unique_ptr<Engine> engine;
    MatchObjects m;
    std::vector<EnemyAI*> seekers;

    explicit Match(int count) {
        prefs = std::filesystem::temp_directory_path() / ("hideout-bench-seekers-" + std::to_string(getpid()) + ".json");
        PlayerPrefs::Load(prefs);
        engine = std::make_unique<Engine>();
        Random::InitState(11);
        RegisterGameLayers();
        const LevelData level = Garden(count);
        Engine::BuildScope scope;
        GameObject* root = BuildLevel(level);
        m = BuildMatch(root);
        for (Transform* s : root->transform()->Find(LevelObjects::kSeekers)->children())
            if (auto* ai = s->gameObject()->GetComponent<EnemyAI>()) seekers.push_back(ai);
    }
    ~Match() {
        engine.reset();
        PlayerPrefs::ResetForTests();
        std::error_code ec;
        std::filesystem::remove(prefs, ec);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) engine->Step(kFrame);
    }
};

void BM_SeekerFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Match match(static_cast<int>(state.range(0)));
    if (static_cast<int>(match.seekers.size()) != state.range(0)) state.SkipWithError("level did not build");
    // Nobody is ever found: the match can run for as long as the benchmark wants.
    for (EnemyAI* ai : match.seekers) ai->chanceToFindPlayer = 0;
    match.Seconds(5); // past the start delay
    for (auto _ : state) match.engine->Step(kFrame);
    state.counters["seekers"] = static_cast<double>(match.seekers.size());
    Log::SetEnabled(true);
}
BENCHMARK(BM_SeekerFrame)->Arg(0)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_SeekerFrameAllFiring(benchmark::State& state) {
    Log::SetEnabled(false);
    Match match(static_cast<int>(state.range(0)));
    match.m.player->isDead = true; // bullets hit the capsule and harm no one
    for (EnemyAI* ai : match.seekers) {
        ai->chanceToFindPlayer = 0;
        ai->detectionRange = 1000; // never out of range
        ai->enableDebugFire = true;
    }
    match.Seconds(4);
    InputSystem::Instance().KeyDown(KeyCode::L);
    match.engine->Step(kFrame);
    InputSystem::Instance().KeyUp(KeyCode::L);
    match.Seconds(1);
    for (auto _ : state) match.engine->Step(kFrame);
    int firing = 0;
    for (EnemyAI* ai : match.seekers) firing += ai->state() == EnemyAI::EnemyState::Firing;
    state.counters["firing"] = firing;
    state.counters["bullets"] = BulletPool::Instance() ? BulletPool::Instance()->made() : 0;
    Log::SetEnabled(true);
}
BENCHMARK(BM_SeekerFrameAllFiring)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
