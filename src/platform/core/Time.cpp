/*
 * Answers clock queries from one shared State, in which only the time scale is changed here;
 * Engine, as a friend, can reach the rest. Inside a fixed step, game time and its delta come from
 * the fixed clock, while unscaled values are unaffected.
 */
#include "platform/core/Time.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace hideout {

Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() { return state().inFixedStep ? kFixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().unscaledTime); }
double Time::timeAsDouble() { return state().inFixedStep ? state().fixedTime : state().time; }
double Time::unscaledTimeAsDouble() { return state().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::timeScale() { return state().timeScale; }
int64_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

void Time::setTimeScale(float scale) {
    // NaN compares false with everything, so the sign test alone would let it through. Zero
    // passes, and a refusal keeps the previous scale.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time scale refused: " + std::to_string(scale));
        return;
    }
    state().timeScale = scale;
}

} // namespace hideout
