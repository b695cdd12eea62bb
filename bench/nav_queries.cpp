// Navigation costs: baking a level-sized scene, path and sample queries, and moving agents.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace hideout {
namespace {

// A box turned about y, as bake input (clockwise faces seen from outside).
NavMeshBuildSource Box(const Vector3& centre, const Vector3& size, float yaw, bool walkable) {
    // The corners below belong to a unit cube about the origin; this matrix scales, turns and
    // moves them into place.
    const Matrix4x4 m = Matrix4x4::TRS(centre, Quaternion::Euler(0, yaw, 0), size);
    NavMeshBuildSource s;
    s.walkable = walkable;
    // The low three bits of i choose the sides in x, y and z: corner 5 (binary 101) is +x, -y, +z.
    // The index list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back(m.MultiplyPoint3x4({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}));
    // Two triangles for each of the six faces, starting with the top (corners 2, 6, 7, 3) and then
    // the bottom.
    s.indices = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1, 1, 3, 7, 1, 7, 5, 0, 4, 6, 0, 6, 2};
    return s;
}

// A 40 x 40 m floor with 200 boxes: crates, tables and wall pieces, some low enough to stand on.
std::vector<NavMeshBuildSource> Level() {
    // Centred at -0.1 with a thickness of 0.2, so the walking surface lies at y = 0.
    std::vector<NavMeshBuildSource> sources = {Box({0, -0.1f, 0}, {40, 0.2f, 40}, 0, true)};
    // A fixed seed gives the same boxes on every call, so the benchmarks that call Level share one
    // layout.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-18, 18), size(0.5f, 2.5f), height(0.3f, 2.0f), yaw(0, 360);
    for (int i = 0; i < 200; ++i) {
        const float h = height(rng);
        // Every tenth box, 20 of the 200, is a thin wall that is not walkable.
        const bool wall = i % 10 == 0;
        const Vector3 extent = wall ? Vector3(6, 2.5f, 0.3f) : Vector3(size(rng), h, size(rng));
        // Raising the centre by half the height rests the box on the floor: a 2.5 m wall is
        // centred at 1.25.
        sources.push_back(Box({pos(rng), extent.y * 0.5f, pos(rng)}, extent, yaw(rng), !wall));
    }
    return sources;
}

// Needs a baked mesh: the loop retries until it has enough points, so it would not end if no
// sample ever hit.
std::vector<Vector3> PointsOnMesh(int count) {
    std::vector<Vector3> points;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-19, 19);
    while (static_cast<int>(points.size()) < count) {
        NavMeshHit hit;
        // Keeps the position found on the mesh, not the random one, so the points are usable as
        // path ends and agent starts.
        if (NavMesh::SamplePosition({pos(rng), 0, pos(rng)}, hit, 1.0f)) points.push_back(hit.position);
    }
    return points;
}

// Argument 0: watershed regions (the default), 1: monotone.
void BM_BakeLevel40x40With200Boxes(benchmark::State& state) {
    Engine engine;
    const auto sources = Level();
    NavMeshBuildSettings settings;
    settings.partition = state.range(0) ? NavMeshPartition::Monotone : NavMeshPartition::Watershed;
    NavMesh& nav = engine.Service<NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake(sources, settings));
    state.counters["sources"] = static_cast<double>(sources.size());
}
BENCHMARK(BM_BakeLevel40x40With200Boxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PathAcrossTheLevel(benchmark::State& state) {
    Engine engine;
    engine.Service<NavMesh>().Bake(Level());
    const auto points = PointsOnMesh(64);
    size_t i = 0;
    NavMeshPath path;
    double corners = 0;
    for (auto _ : state) {
        // Pairs each point with the one 31 places on, wrapping round: step 40 goes from point 40
        // to point 7. The two are never the same entry.
        NavMesh::CalculatePath(points[i % 64], points[(i + 31) % 64], path);
        corners += static_cast<double>(path.corners.size());
        ++i;
    }
    // The mean number of corners per path, as i has counted the iterations.
    state.counters["corners"] = corners / static_cast<double>(i);
}
BENCHMARK(BM_PathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

void BM_SamplePositionRadius4(benchmark::State& state) {
    Engine engine;
    engine.Service<NavMesh>().Bake(Level());
    std::mt19937 rng(3);
    // The range reaches the floor's edges, so some samples fall near or beyond the rim of the
    // mesh.
    std::uniform_real_distribution<float> pos(-20, 20);
    NavMeshHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::SamplePosition({pos(rng), 0, pos(rng)}, hit, 4.0f));
}
BENCHMARK(BM_SamplePositionRadius4)->Unit(benchmark::kMicrosecond);

// One frame of 16 agents walking to random points (a new one on arrival), engine frame included.
void BM_FrameWith16WalkingAgents(benchmark::State& state) {
    Engine engine;
    engine.Service<NavMesh>().Bake(Level());
    const auto points = PointsOnMesh(128);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 16; ++i) {
        GameObject* go = GameObject::Create("Seeker" + std::to_string(i));
        // Placed on the mesh before the agent component is added.
        go->transform()->SetPosition(points[static_cast<size_t>(i)]);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    // Points 0 to 15 are the starting places, so the first destinations come from 16 onwards,
    // wrapping after 128.
    size_t next = 16;
    for (auto _ : state) {
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() <= 0.5f) a->SetDestination(points[next++ % points.size()]);
        engine.Step(1.0 / 60);
    }
}
BENCHMARK(BM_FrameWith16WalkingAgents)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
