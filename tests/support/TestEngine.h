#pragma once
#include "platform/core/Engine.h"

namespace hideout::test {

// An engine stepped by hand with a fixed frame time.
class TestEngine {
public:
    explicit TestEngine(double frameSeconds = 1.0 / 60.0) : dt_(frameSeconds) {}
    Engine& engine() { return engine_; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.Step(dt_);
    }
    // Steps frames until `seconds` of real time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / dt_ + 0.5)); }
    double dt() const { return dt_; }

private:
    Engine engine_;
    double dt_;
};

} // namespace hideout::test
