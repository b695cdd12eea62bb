#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/HideScore.h"
#include "match/ThirdPersonController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "scenes/GameLayers.h"
#include "seekers/EnemyAI.h"
#include "support/TestEngine.h"
#include "tests/platform/nav/LevelGeometry.h"

namespace hideout::test {

// Keeps the trace events emitted while it lives.
struct TraceRecorder {
    struct Event {
        std::string ev;
        nlohmann::ordered_json fields;
    };
    std::vector<Event> events;
    TraceRecorder() {
        Trace::SetSink([this](std::string_view ev, const nlohmann::ordered_json& f) { events.push_back({std::string(ev), f}); });
    }
    ~TraceRecorder() { Trace::SetSink(nullptr); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    int Count(const std::string& ev) const {
        int n = 0;
        for (const auto& e : events) n += e.ev == ev;
        return n;
    }
    // Detection rolls: state changes that carry one.
    int Rolls() const {
        int n = 0;
        for (const auto& e : events) n += e.ev == "seeker_state" && e.fields.contains("roll");
        return n;
    }
};

// Counts the player's deaths.
struct DeathCounter : Component {
    int deaths = 0;
    void OnEnable() override { GameEvents::onPlayerDie.Subscribe(this, &DeathCounter::Died); }
    void OnDisable() override { GameEvents::onPlayerDie.Unsubscribe(this, &DeathCounter::Died); }
    void Died() { ++deaths; }
};

// A 60 x 60 m floor (physics and nav mesh) with its top at y = 0, the player standing at
// `playerAt`, the match controller (registered, not spawning anyone) and the hide score (frozen:
// tests set its total). Seekers are added with AddSeeker.
class SeekerWorld {
public:
    explicit SeekerWorld(const Vector3& playerAt = Vector3(0, 0, 8), uint64_t seed = 7) {
        Random::InitState(seed);
        RegisterGameLayers();
        t.engine().Service<NavMesh>().Bake({Box({-30, -0.2f, -30}, {30, 0, 30})});
        Engine::BuildScope scope;
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(GameLayers::Ground);
        floor->transform()->SetPosition(Vector3(0, -0.1f, 0));
        floor->AddComponent<BoxCollider>(Vector3(60, 0.2f, 60));

        GameObject* p = GameObject::Create("Player");
        p->SetTag("Player");
        p->SetLayer(GameLayers::Player);
        p->transform()->SetPosition(playerAt);
        auto* mover = p->AddComponent<CharacterController>();
        mover->SetCenter(Vector3(0, 0.9f, 0));
        mover->SetRadius(0.3f);
        mover->SetHeight(1.8f);
        character = p->AddComponent<ThirdPersonController>();
        character->SetEnabled(false); // the tests move it
        deaths = p->AddComponent<DeathCounter>();
        player = p->transform();

        score = GameObject::Create("HideScore")->AddComponent<HideScore>();
        score->playerController = character;
        score->playerController3P = character;
        score->hidingObjectsLayer.value = 1u << GameLayers::HidingObjects;
        score->SetEnabled(false);

        mode = GameObject::Create("GameMode")->AddComponent<GameMode>();
        mode->player = character;
        mode->SetEnabled(false); // registers at creation; the tests place everyone
    }

    // A seeker standing at `at`, without animator or weapon, tuned by `tune` before it wakes.
    template <class Tune>
    EnemyAI* AddSeeker(const Vector3& at, Tune&& tune) {
        Engine::BuildScope scope;
        GameObject* s = GameObject::Create("Seeker");
        s->transform()->SetPosition(at);
        s->AddComponent<NavMeshAgent>();
        auto* ai = s->AddComponent<EnemyAI>();
        ai->hideScore = score;
        tune(*ai);
        return ai;
    }
    EnemyAI* AddSeeker(const Vector3& at = Vector3::zero()) {
        return AddSeeker(at, [](EnemyAI&) {});
    }

    // Steps frames until `done` holds or `seconds` pass; returns the seconds stepped.
    template <class Done>
    double RunUntil(Done&& done, double seconds) {
        double elapsed = 0;
        while (elapsed < seconds && !done()) {
            t.Frames(1);
            elapsed += t.dt();
        }
        return elapsed;
    }

    TestEngine t;
    Transform* player = nullptr;
    ThirdPersonController* character = nullptr;
    DeathCounter* deaths = nullptr;
    HideScore* score = nullptr;
    GameMode* mode = nullptr;
};

} // namespace hideout::test
