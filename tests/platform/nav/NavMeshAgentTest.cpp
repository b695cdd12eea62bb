/*
 * Drives NavMeshAgent over freshly baked floors, one engine frame of 1/60 s at a time, and watches
 * the transform it moves. The first fixture puts a single agent on a floor with a wall and covers
 * paths, stopping, warping and a changed mesh. The second uses an open floor to check the distance
 * kept from other agents and obstacles. In both, the mesh is baked before agents are created, and
 * paths calculated directly through NavMesh serve as the reference for the agent's own distances.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "support/TestEngine.h"
#include "tests/platform/nav/LevelGeometry.h"

namespace hideout {
namespace {

// Start and goal on opposite sides of the wall at z = 0, so the straight line between them is
// blocked and a walk has to go round an end.
const Vector3 kA{-5, 0, 0};
const Vector3 kB{5, 0, 0};

class NavMeshAgentTest : public ::testing::Test {
protected:
    // The position is set before the component is added, so the agent begins life at its starting
    // place on the mesh.
    void SetUp() override {
        ASSERT_TRUE(t.engine().Service<NavMesh>().Bake(test::FloorWithWall()));
        GameObject* go = GameObject::Create("Seeker");
        go->transform()->SetPosition(kA);
        agent = go->AddComponent<NavMeshAgent>();
    }
    Vector3 position() const { return agent->transform()->position(); }
    // An agent without a path also has a remaining distance of 0 and so counts as arrived. Ask
    // this only after SetDestination has succeeded.
    bool Arrived() const { return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance; }
    // Steps frames until arrival, up to `seconds`; returns the seconds it took (or more on failure).
    float WalkUntilArrived(float seconds) {
        // Counts engine time, not real time. Callers check Arrived() afterwards, since running out
        // of time ends the loop as well.
        float elapsed = 0;
        while (elapsed < seconds && !Arrived()) {
            t.Frames(1);
            elapsed += static_cast<float>(t.dt());
        }
        return elapsed;
    }

    test::TestEngine t{1.0 / 60};
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallAndArrives) {
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(kB));
    float last = agent->remainingDistance();
    float elapsed = 0;
    int frames = 0;
    while (!Arrived() && elapsed < 10) {
        t.Frames(1);
        elapsed += static_cast<float>(t.dt());
        EXPECT_FALSE(test::InsideWall(position()));
        EXPECT_LE(agent->velocity().magnitude(), agent->speed + 1e-3f);
        // Progress is compared every 30 frames, which is half a second: by then the distance left
        // must have shrunk.
        if (++frames % 30 == 0) {
            EXPECT_LT(agent->remainingDistance(), last);
            last = agent->remainingDistance();
        }
    }
    ASSERT_TRUE(Arrived()) << "still " << agent->remainingDistance() << " m to go";
    // About 16.3 m at 3.5 m/s plus speeding up and braking.
    EXPECT_GT(elapsed, 16.3f / agent->speed);
    // At a full 3.5 m/s the 16.3 m take about 4.7 s, so this leaves less than 2 s for speeding up,
    // braking and cornering.
    EXPECT_LT(elapsed, 6.5f);
    EXPECT_NEAR(position().x, kB.x, 0.05f);
    EXPECT_NEAR(position().z, kB.z, 0.05f);
    EXPECT_NEAR(position().y, 0, 0.15f);
    EXPECT_TRUE(agent->hasPath());
    t.Frames(2);
    // Exactly zero, not merely small: an agent that has arrived must not creep.
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    // It turned towards its last leg: +x and back towards z = 0.
    EXPECT_GT(agent->transform()->forward().x, 0.3f);
}

TEST_F(NavMeshAgentTest, RemainingDistanceMeasuresTheNewPathRightAfterSetDestination) {
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    ASSERT_TRUE(agent->SetDestination(kB));
    NavMeshPath expected;
    // Calculates the same path independently of the agent. No frame has been stepped since
    // SetDestination, so the agent must have its path ready when that call returns.
    ASSERT_TRUE(NavMesh::CalculatePath(position(), kB, expected));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), expected.Length(), 1e-3f);
    EXPECT_NEAR(agent->destination().x, kB.x, 0.01f);

    // A new destination mid-way is measured at once too.
    t.Seconds(1);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    ASSERT_TRUE(NavMesh::CalculatePath(position(), {-5, 0, 5}, expected));
    EXPECT_NEAR(agent->remainingDistance(), expected.Length(), 1e-3f);

    // Off the mesh: refused, the path stays.
    EXPECT_FALSE(agent->SetDestination({50, 0, 50}));
    // The refused point lies 40 m beyond the floor's edge. The expected length is still that of
    // the earlier destination, which shows the old path was left alone.
    EXPECT_NEAR(agent->remainingDistance(), expected.Length(), 1e-3f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST_F(NavMeshAgentTest, StopsWithinStoppingDistance) {
    agent->stoppingDistance = 2;
    // The goal is 8 m straight ahead on the agent's own side of the wall, so 6 m are walked and 2
    // m remain.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    WalkUntilArrived(6);
    ASSERT_TRUE(Arrived());
    const Vector3 there = position();
    t.Seconds(1);
    // The position is taken in the very frame of arrival and must not change afterwards, so the
    // agent has to be at rest by the time it counts as arrived.
    EXPECT_EQ(position(), there);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_NEAR(Vector3::Distance(position(), {-5, 0, 8}), 2, 0.15f);
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsAndResumes) {
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    // Half a second covers at most 1.75 m of the 8 m, so the halt comes well before the goal.
    t.Seconds(0.5);
    agent->SetIsStopped(true);
    t.Seconds(1); // braking from at most 3.5 m/s at 8 m/s^2 takes under half a second
    const Vector3 held = position();
    t.Seconds(1);
    EXPECT_EQ(position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_FALSE(Arrived());
    // No new destination is given: the path has to outlast the halt.
    agent->SetIsStopped(false);
    WalkUntilArrived(5);
    EXPECT_TRUE(Arrived());
}

TEST_F(NavMeshAgentTest, WarpSnapsToTheMeshAndClearsThePath) {
    agent->baseOffset = 1;
    ASSERT_TRUE(agent->SetDestination(kB));
    t.Seconds(0.5);
    // The requested height of 1.5 is not kept. The agent is put on the surface below and raised by
    // baseOffset, which gives about 1.
    ASSERT_TRUE(agent->Warp({3, 1.5f, -4}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_NEAR(position().x, 3, 1e-3f);
    EXPECT_NEAR(position().z, -4, 1e-3f);
    EXPECT_NEAR(position().y, 1, 0.15f); // the surface plus baseOffset
    t.Seconds(0.5);
    EXPECT_NEAR(position().x, 3, 0.05f); // it coasts at most a little

    const Vector3 before = position();
    // 60 m out there is no mesh to snap to, so the warp is refused and the transform must stay
    // exactly where it was.
    EXPECT_FALSE(agent->Warp({60, 0, 0}));
    EXPECT_EQ(position(), before);
}

TEST_F(NavMeshAgentTest, MovesInTheNavigationPhase) {
    // Reads the agent's position twice within a frame. If the agent moved before Update or after
    // LateUpdate, both readings would be equal.
    struct Probe : Component {
        Transform* watched = nullptr;
        Vector3 inUpdate, inLateUpdate;
        void Update() override { inUpdate = watched->position(); }
        void LateUpdate() override { inLateUpdate = watched->position(); }
    };
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    probe->watched = agent->transform();
    ASSERT_TRUE(agent->SetDestination(kB));
    t.Frames(10);
    // After 10 frames at 8 m/s^2 the speed is about 1.3 m/s, or some 0.02 m a frame, comfortably
    // over the limit.
    EXPECT_GT(Vector3::Distance(probe->inUpdate, probe->inLateUpdate), 0.01f);
}

TEST_F(NavMeshAgentTest, FollowsAMovedTransformAndANewBake) {
    // Moves the transform directly, without Warp. The next path must start from the new place and
    // not from where the agent last stood.
    agent->transform()->SetPosition({5, 0, 5});
    ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
    NavMeshPath expected;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 5}, {5, 0, -5}, expected));
    EXPECT_NEAR(agent->remainingDistance(), expected.Length(), 1e-3f);

    // A bake without the wall: the agent finds its place again and keeps its destination.
    ASSERT_TRUE(t.engine().Service<NavMesh>().Bake({test::Box({-10, -0.2f, -10}, {10, 0, 10})}));
    // The agent takes notice of a replaced or cleared mesh during a frame, so one is stepped
    // before its state is read.
    t.Frames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    t.engine().Service<NavMesh>().Clear();
    t.Frames(1);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(kB));
}

// Agents and obstacles on an open floor: walkers go round, never into, what stands in their way.
class KeepClearTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.engine().Service<NavMesh>().Bake({test::Box({-20, -0.2f, -20}, {20, 0, 20})})); }
    // The radius is fixed at 0.3 so that the clearances expected below can be worked out.
    NavMeshAgent* Agent(const Vector3& at) {
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->radius = 0.3f;
        return a;
    }
    // Distance on the ground plane; differences in height don't count towards clearance.
    static float Flat(const Vector3& a, const Vector3& b) { return Vector2(a.x - b.x, a.z - b.z).magnitude(); }
    test::TestEngine t{1.0 / 60};
};

TEST_F(KeepClearTest, TwoAgentsMeetingHeadOnPassEachOther) {
    NavMeshAgent* a = Agent({-6, 0, 0});
    NavMeshAgent* b = Agent({6, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
    float closest = 100;
    for (int i = 0; i < 60 * 10; ++i) {
        t.Frames(1);
        // Tracks the minimum over all frames, as a brief overlap while passing would not show in
        // the final positions.
        closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
    }
    // 0.3 + 0.3 for the radii and 0.2 of padding make 0.8.
    EXPECT_GE(closest, 0.8f - 1e-3f); // both radii and the padding
    EXPECT_NEAR(a->transform()->position().x, 6, 0.05f);
    EXPECT_NEAR(b->transform()->position().x, -6, 0.05f);
}

TEST_F(KeepClearTest, AnObstacleIsWalkedRoundAndNeverEntered) {
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({0, 0, 0});
    rock->AddComponent<NavMeshObstacle>()->radius = 0.5f;
    NavMeshAgent* a = Agent({-6, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    float closest = 100;
    for (int i = 0; i < 60 * 10; ++i) {
        t.Frames(1);
        closest = std::min(closest, Flat(a->transform()->position(), Vector3::zero()));
    }
    // 0.5 for the rock, 0.3 for the agent and 0.2 of padding make 1.0.
    EXPECT_GE(closest, 1.0f - 1e-3f);
    EXPECT_NEAR(a->transform()->position().x, 6, 0.05f);
    EXPECT_LT(a->remainingDistance(), 0.01f);

    // A destination inside the obstacle's clearance: the agent stops at its edge, keeping its path.
    ASSERT_TRUE(a->SetDestination({0.2f, 0, 0}));
    for (int i = 0; i < 60 * 5; ++i) t.Frames(1);
    const float gap = Flat(a->transform()->position(), Vector3::zero());
    EXPECT_GE(gap, 1.0f - 1e-3f);
    EXPECT_LT(gap, 1.1f);
    EXPECT_TRUE(a->hasPath());

    // Switched off, it is no obstacle.
    rock->GetComponent<NavMeshObstacle>()->SetEnabled(false);
    for (int i = 0; i < 60 * 5; ++i) t.Frames(1);
    // The agent gets here without another SetDestination: the path it kept while waiting at the
    // edge takes it on once the way is free.
    EXPECT_LT(Flat(a->transform()->position(), {0.2f, 0, 0}), 0.05f);
}

} // namespace
} // namespace hideout
