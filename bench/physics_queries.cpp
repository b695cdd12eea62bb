// Physics queries the game makes every frame, against a level-like scene of about 200 boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace hideout {
namespace {

constexpr int kGround = 8, kWall = 9, kHiding = 10, kPlayer = 11;

void Box(const std::string& name, int layer, const Vector3& position, const Vector3& size, float yaw = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>(size);
}

// A 60 m square level: floor, outer and inner walls, crates and shelves. The open square
// around the origin has no cover within 2 m, so the cover test casts all its rays.
struct Level {
    Engine engine;
    int colliders = 0;

    Level() {
        Box("Floor", kGround, {0, -0.5f, 0}, {60, 1, 60});
        ++colliders;
        for (int side = 0; side < 4; ++side) {
            const float a = side * 90.0f;
            const Vector3 out = Quaternion::Euler(0, a, 0) * Vector3(0, 0, 30);
            Box("Outer" + std::to_string(side), kWall, out + Vector3(0, 2, 0), {60, 4, 1}, a);
            ++colliders;
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-28, 28), yaw(0, 360), size(0.5f, 2.5f);
        auto clearOfStart = [](float x, float z) { return std::fabs(x) > 5 || std::fabs(z) > 5; };
        while (colliders < 60) {
            const float x = pos(rng), z = pos(rng);
            if (!clearOfStart(x, z)) continue;
            Box("Wall" + std::to_string(colliders), kWall, {x, 1.5f, z}, {size(rng) * 3, 3, 0.3f}, yaw(rng));
            ++colliders;
        }
        while (colliders < 200) {
            const float x = pos(rng), z = pos(rng);
            if (!clearOfStart(x, z)) continue;
            const float s = size(rng);
            Box("Crate" + std::to_string(colliders), kHiding, {x, s / 2, z}, {s, s, s}, yaw(rng));
            ++colliders;
        }
        GameObject* player = GameObject::Create("Player");
        player->SetLayer(kPlayer);
        player->AddComponent<CharacterController>()->SetCenter({0, 1, 0});
        engine.Step(1.0 / 60);
    }
};

// Eight horizontal rays of 2 m around the player at chest height (the hide score's cover test).
void BM_CoverTestEightRays(benchmark::State& state) {
    Level level;
    const Vector3 origin(0, 0.5f, 0);
    const uint32_t mask = 1u << kHiding;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            const Vector3 dir = Quaternion::Euler(0, 45.0f * i, 0) * Vector3::forward();
            if (Physics::Raycast(origin, dir, 2.0f, mask)) {
                ++hits;
                break;
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = level.colliders;
    state.counters["hits"] = hits;
}
BENCHMARK(BM_CoverTestEightRays)->Unit(benchmark::kMicrosecond);

// The placement camera's sweep: a 0.5 m sphere along a 1 m step against the walls.
void BM_SphereCast(benchmark::State& state) {
    Level level;
    const uint32_t mask = 1u << kWall;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) hits += Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, hit, 1.5f, mask) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = level.colliders;
}
BENCHMARK(BM_SphereCast)->Unit(benchmark::kMicrosecond);

// The character's ground check: one sphere overlap below its feet.
void BM_GroundCheckSphere(benchmark::State& state) {
    Level level;
    int hits = 0;
    for (auto _ : state)
        hits += Physics::CheckSphere({0, -0.14f, 0}, 0.28f, 1u << kGround, QueryTriggerInteraction::Ignore) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_GroundCheckSphere)->Unit(benchmark::kMicrosecond);

// One frame of the character walking: a Move of the capsule mover over the floor.
void BM_CharacterMove(benchmark::State& state) {
    Level level;
    auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
    float sign = 1;
    for (auto _ : state) {
        cc->Move(Vector3(0.033f * sign, -0.033f, 0));
        sign = -sign;
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
