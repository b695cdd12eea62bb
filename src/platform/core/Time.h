#pragma once
#include <cstdint>

namespace hideout {

// Game time follows timeScale; unscaled (real) time does not. The engine advances both from an
// injected frame time: a fixed step headless and in tests, the wall clock in the window.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime(); // game seconds of this frame (fixed step inside FixedUpdate)
    static float unscaledDeltaTime();
    static float time(); // game seconds since start (fixed time inside FixedUpdate)
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float fixedTime();
    static float timeScale();
    static void setTimeScale(float scale); // negative and non-finite values are refused
    static int64_t frameCount();
    static bool inFixedTimeStep();

private:
    friend class Engine;
    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

} // namespace hideout
