/*
 * Steps particle systems in fixed 0.05 s frames and compares the live particle count, or a
 * particle's height, with what bursts, rate, lifetime and gravity must give. A TestEngine is built
 * first in each test, then a quiet system from the helper, which the test adjusts before starting
 * emission.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Continuous emission is off, so particles come from what a test adds. The 0.5 s lifetime and 1 s
// cycle set the expected counts.
ParticleSystem* MakeSystem() {
    auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
    ps->emissionRate = 0.0f;
    ps->startLifetime = 0.5f;
    ps->duration = 1.0f;
    return ps;
}

TEST(ParticleSystemTest, BurstEmitsAtOnceAndParticlesExpireAfterTheirLifetime) {
    test::TestEngine t(0.05);
    auto* ps = MakeSystem();
    ps->bursts = {{0.0f, 30}, {0.3f, 5}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    t.Frames(7); // 0.35 s: the second burst has fired
    EXPECT_EQ(ps->particleCount(), 35);
    t.Frames(4); // 0.55 s: the first burst is gone
    EXPECT_EQ(ps->particleCount(), 5);
    t.Frames(10); // past the cycle and every lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemTest, RateLoopAndLimits) {
    struct Case {
        const char* name;
        float rate;
        bool loop;
        int burst;
        int maxParticles;
        float seconds;
        int expected;
    };
    // Rate 20 for 0.4 s gives 8, none yet 0.5 s old. The looping case bursts at 0, 1 and 2 s; at
    // 2.25 s only the last 3 are alive.
    const Case cases[] = {
        {"rate over one cycle", 20.0f, false, 0, 1000, 0.4f, 8},
        {"rate stops with the cycle", 20.0f, false, 0, 1000, 2.0f, 0},
        {"burst limited by maxParticles", 0.0f, false, 100, 40, 0.0f, 40},
        {"looping burst repeats each cycle", 0.0f, true, 3, 1000, 2.25f, 3},
    };
    for (const auto& c : cases) {
        test::TestEngine t(0.05);
        auto* ps = MakeSystem();
        ps->emissionRate = c.rate;
        ps->loop = c.loop;
        ps->maxParticles = c.maxParticles;
        if (c.burst) ps->bursts = {{0.0f, c.burst}};
        ps->Play();
        t.Seconds(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
    }
}

TEST(ParticleSystemTest, GameTimeDrivesTheSimulationAndGravityPullsDown) {
    test::TestEngine t(0.05);
    auto* ps = MakeSystem();
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    // Outlives the run, so particles()[0] stays valid.
    ps->startLifetime = 10.0f;
    ps->transform()->SetPosition(Vector3(0, 5, 0));
    ps->Emit(1);
    Time::setTimeScale(0.0f);
    t.Frames(10);
    EXPECT_FLOAT_EQ(ps->particles()[0].position.y, 5.0f);
    Time::setTimeScale(1.0f);
    // Half a second of exact free fall is about 1.23 m; the particle must drop further, as
    // stepping speed before position does (about 1.35 m).
    t.Frames(10);
    EXPECT_LT(ps->particles()[0].position.y, 5.0f - 0.5f * 9.81f * 0.25f);
    ps->Stop();
    ps->Clear();
    EXPECT_FALSE(ps->isPlaying());
}

} // namespace
} // namespace hideout
