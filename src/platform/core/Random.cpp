#include "platform/core/Random.h"

#include <cmath>

namespace hideout {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// A coordinate in [-1, 1]. Doubling is exact, so a fused multiply-add gives the same result.
float Signed(RandomStream& r) { return r.value() * 2.0f - 1.0f; }

} // namespace

void RandomStream::InitState(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1; // the all-zero state never leaves zero
}

uint32_t RandomStream::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// 24 random bits over 2^24 - 1 steps, so both 0 and 1 come out.
float RandomStream::value() { return static_cast<float>(static_cast<double>(NextUInt() >> 8) / 16777215.0); }

float RandomStream::Range(float min, float max) {
    if (min > max) {
        const float m = min;
        min = max;
        max = m;
    }
    const double t = value();
    // Products of two floats are exact in double, so fused or not the result is the same; the weighted
    // form cannot overflow and stays within the bounds.
    const float r = static_cast<float>(static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t);
    return r < min ? min : (r > max ? max : r);
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Reject the low values that would make some results more likely than others.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r = NextUInt();
    while (r < threshold) r = NextUInt();
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

// Lengths are taken in double, where the squares are exact, so no platform rounds them differently.
Vector2 RandomStream::insideUnitCircle() {
    for (;;) {
        const double x = Signed(*this), y = Signed(*this);
        if (x * x + y * y <= 1.0) return {static_cast<float>(x), static_cast<float>(y)};
    }
}

Vector3 RandomStream::insideUnitSphere() {
    for (;;) {
        const double x = Signed(*this), y = Signed(*this), z = Signed(*this);
        if (x * x + y * y + z * z <= 1.0) return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
}

Vector3 RandomStream::onUnitSphere() {
    for (;;) {
        const double x = Signed(*this), y = Signed(*this), z = Signed(*this);
        const double sq = x * x + y * y + z * z;
        // A very short vector would lose its direction to rounding.
        if (sq <= 1.0 && sq > 1e-4) {
            const double len = std::sqrt(sq);
            return {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len)};
        }
    }
}

RandomStream& Random::stream() {
    static RandomStream s;
    return s;
}

} // namespace hideout
