/*
 * Checks that constructing an engine runs the registered reset functions in order, before that
 * engine can be found as the current one. The resets leave their traces in the variables below,
 * which the test reads after each construction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/StaticReset.h"

namespace hideout {
namespace {

// Process-wide state of a class outside the engine, registered as a class does it.
int setting = 0;
std::vector<const char*> ran;
Engine* currentWhileResetting = nullptr;

// Runs while the program's globals are initialised, top to bottom within a file, so this reset is
// registered ahead of the second.
const bool first = StaticReset::Register([] {
    ran.push_back("first");
    setting = 0;
    currentWhileResetting = Engine::TryCurrent();
});
const bool second = StaticReset::Register([] { ran.push_back("second"); });

TEST(StaticReset, EveryNewEngineRunsTheRegisteredResetsInOrderBeforeItBecomesCurrent) {
    EXPECT_TRUE(first && second);
    EXPECT_TRUE(StaticReset::Register(nullptr)) << "an empty reset is ignored";
    setting = 5;
    ran.clear();
    {
        Engine engine;
        EXPECT_EQ(setting, 0);
        EXPECT_EQ(ran, (std::vector<const char*>{"first", "second"}));
        EXPECT_EQ(currentWhileResetting, nullptr) << "nothing of the new engine exists yet";
        setting = 7;
    }
    EXPECT_EQ(setting, 7) << "an engine that ends leaves the state to the next one to reset";
    ran.clear();
    Engine next;
    EXPECT_EQ(setting, 0);
    EXPECT_EQ(ran, (std::vector<const char*>{"first", "second"}));
}

} // namespace
} // namespace hideout
