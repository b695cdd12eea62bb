/*
 * Simulates and emits particles on the CPU. Update passes the frame time to Simulate, which ages
 * and moves the live particles, drops the expired ones and then emits by rate and by burst. The
 * cycle clock, the fractional emission debt and the burst flags carry the emitter's state between
 * calls. Stop ends only the emission, so live particles play out.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace hideout {

namespace {
constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> all;
    return all;
}

float Pick(RandomStream& r, const ParticleRange& range) { return r.Range(range.min, range.max); }
} // namespace

// One draw from the shared stream seeds this system's own, so its later draws do not advance the
// shared one.
ParticleSystem::ParticleSystem() : random_(Random::stream().NextUInt()) {}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::OnCreate() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { Registry().push_back(this); }

void ParticleSystem::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Does nothing while already emitting; Stop has to come first to restart the cycle. Bursts due at
// time 0 fire at once, without waiting for an update.
void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    burstFired_.assign(bursts.size(), false);
    FireDueBursts();
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::FireDueBursts() {
    // Bursts added since the last call would be looked up past the end of the flags, so a changed
    // count starts them afresh.
    if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), false);
    for (size_t i = 0; i < bursts.size(); ++i) {
        if (burstFired_[i] || bursts[i].time > time_ || bursts[i].time > duration) continue;
        burstFired_[i] = true;
        Emit(bursts[i].count);
    }
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not queued, and a negative limit counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Vector3 localPos, localDir;
    if (shape == ParticleShape::Sphere) {
        const Vector3 p = random_.insideUnitSphere();
        localPos = p * sphereRadius;
        // Too near the centre there is no reliable outward direction, so a random one is used.
        localDir = p.sqrMagnitude() > 1e-8f ? p.normalized() : random_.onUnitSphere();
    } else {
        const Vector2 disc = random_.insideUnitCircle();
        localPos = Vector3(disc.x, disc.y, 0.0f) * coneRadius;
        // Uniform direction within the cone around +z.
        const float maxAngle = Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
        // The cosine is drawn evenly, not the angle, which would crowd directions around the axis.
        // A 60 degree cone gives cosines from 0.5 to 1.
        const float cosTheta = 1.0f - random_.value() * (1.0f - std::cos(maxAngle));
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random_.value() * 2.0f * Mathf::PI;
        localDir = Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    }
    Particle p;
    const Transform* t = transform();
    p.position = t->TransformPoint(localPos);
    p.velocity = t->TransformDirection(localDir) * Pick(random_, startSpeed);
    // Kept above zero because size and fade divide by it.
    p.lifetime = std::max(1e-3f, Pick(random_, startLifetime));
    p.size = std::max(0.0f, Pick(random_, startSize));
    p.rotation = Pick(random_, startRotation);
    p.angularVelocity = Pick(random_, angularVelocity);
    p.tumblePhase = random_.value() * 2.0f * Mathf::PI;
    p.color = startColors.empty() ? Color::white()
                                  : startColors[static_cast<size_t>(random_.Range(0, static_cast<int>(startColors.size())))];
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Age and move the live particles.
    const Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Drag 2 over 0.1 s leaves 0.8 of the velocity; from 0.5 s on the factor is 0, so drag can
    // stop a particle but not reverse it.
    const float dragFactor = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * dragFactor;
        // Uses the velocity just updated, so gravity and drag already count in this step.
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        p.tumblePhase += tumbleSpeed * dt;
    }
    // Removing expired particles before emitting makes room under maxParticles for new ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_) return;

    // Then emit for the time that passed, cycle by cycle.
    float remaining = dt;
    // With a duration of 0 each step would be 0 and the loop below would never use up the time.
    const float cycle = std::max(duration, 1e-3f);
    while (remaining > 0.0f && emitting_) {
        // Steps stop at the cycle's end: with duration 1, time_ 0.9 and 0.25 s to go, a looping
        // system takes 0.1 and then 0.15.
        const float step = std::max(0.0f, std::min(remaining, cycle - time_));
        time_ += step;
        remaining -= step;
        emitDebt_ += std::max(0.0f, emissionRate) * step;
        // The fraction is carried over: rate 10 for 0.25 s owes 2.5, so two are emitted now and
        // 0.5 stays.
        const int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
        // Has to run before the clock wraps, or a burst timed at the very end of the cycle would
        // be missed.
        FireDueBursts();
        if (time_ >= cycle) {
            if (loop) {
                time_ = 0.0f;
                burstFired_.assign(bursts.size(), false);
                // Fires the new cycle's bursts at time 0, even when no time remains for another
                // step.
                FireDueBursts();
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        }
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    // Size 2 with an end multiplier of 0.5 is 1.5 at half its life.
    return p.size * Mathf::Lerp(1.0f, endSizeMultiplier, t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = p.color;
    if (fadeOut) c.a *= 1.0f - Mathf::Clamp01(p.age / p.lifetime);
    return c;
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero());
    Vector3 mn = particles_.front().position, mx = mn;
    float maxSize = 0.0f;
    for (const auto& p : particles_) {
        mn = Vector3::Min(mn, p.position);
        mx = Vector3::Max(mx, p.position);
        // Size runs linearly from start to end, so the larger of the two covers every age.
        maxSize = std::max(maxSize, std::max(p.size, p.size * endSizeMultiplier));
    }
    const Vector3 pad(maxSize, maxSize, maxSize);
    return Bounds::MinMax(mn - pad, mx + pad);
}

} // namespace hideout
