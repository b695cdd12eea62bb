#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Texture2D;

// A value picked uniformly between min and max for every new particle.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle
    int count = 0;
};

enum class ParticleShape { Cone, Sphere };
enum class ParticleBlend { Alpha, Additive };

// Emits camera-facing coloured quads simulated in world space with game time (Update). One draw
// call per system. Confetti: a burst of many pieces with random colours, gravity, spin and tumble;
// muzzle flash: a short additive burst.
class ParticleSystem final : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0.1f;
        float rotation = 0.0f;        // degrees in the view plane
        float angularVelocity = 0.0f; // degrees per second
        float tumblePhase = 0.0f;     // radians
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    ParticleSystem();

    float duration = 1.0f; // length of one emission cycle
    bool loop = false;
    bool playOnAwake = false;
    ParticleRange startLifetime{1.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{0.1f};
    ParticleRange startRotation{0.0f};              // degrees
    ParticleRange angularVelocity{0.0f};            // degrees per second
    std::vector<Color> startColors{Color::white()}; // sRGB; one picked at random per particle
    float gravityModifier = 0.0f;                   // times 9.81 m/s^2 downwards
    float drag = 0.0f;                              // 1/s, slows particles down
    float emissionRate = 10.0f;                     // particles per second during the cycle
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25.0f; // degrees from the forward axis
    float coneRadius = 0.0f; // radius of the emitting disc
    float sphereRadius = 1.0f;
    int maxParticles = 1000;
    float endSizeMultiplier = 1.0f; // size at the end of a particle's life, relative to its start
    bool fadeOut = true;            // alpha falls to 0 over the lifetime
    bool tumble = false;            // pieces flip around as they fly (flat confetti look)
    float tumbleSpeed = 6.0f;       // radians per second
    ParticleBlend blend = ParticleBlend::Alpha;
    std::shared_ptr<Texture2D> texture; // optional; multiplied with the particle colour

    // Starts a new cycle (bursts at time 0 are emitted at once); does nothing while emitting.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emits n particles now, within maxParticles.
    void Emit(int n);
    // Emitting or still showing particles.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // World box around the live particles (empty at the emitter without particles).
    Bounds bounds() const;
    // Size and alpha multipliers of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    static const std::vector<ParticleSystem*>& All();

    // Advances the simulation by dt seconds (Update calls it with the game frame time).
    void Simulate(float dt);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FireDueBursts();
    void EmitOne();

    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    RandomStream random_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool emitting_ = false;
};

} // namespace hideout
