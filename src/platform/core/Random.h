#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

// xoshiro128** seeded through splitmix64. Integer arithmetic and exactly rounded float operations
// only, so a seed gives the same sequence on every platform.
class RandomStream {
public:
    static constexpr uint64_t kDefaultSeed = 0x5EED;

    explicit RandomStream(uint64_t seed = kDefaultSeed) { InitState(seed); }

    void InitState(uint64_t seed);
    uint32_t NextUInt();

    float value();                        // [0, 1], both ends included
    float Range(float min, float max);    // [min, max], both ends included; reversed bounds are ordered
    int Range(int min, int maxExclusive); // [min, maxExclusive); min when maxExclusive <= min
    Vector2 insideUnitCircle();           // uniform, length <= 1
    Vector3 insideUnitSphere();           // uniform, length <= 1
    Vector3 onUnitSphere();               // uniform, length 1

private:
    uint32_t s_[4];
};

// The global stream.
class Random {
public:
    static void InitState(uint64_t seed) { stream().InitState(seed); }
    static float value() { return stream().value(); }
    static float Range(float min, float max) { return stream().Range(min, max); }
    static int Range(int min, int maxExclusive) { return stream().Range(min, maxExclusive); }
    static Vector2 insideUnitCircle() { return stream().insideUnitCircle(); }
    static Vector3 insideUnitSphere() { return stream().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return stream().onUnitSphere(); }
    static RandomStream& stream();
};

} // namespace hideout
