/*
 * Checks how trace values are rounded for output and that events reach a sink only while one is
 * set. The sink is static state shared by the whole process, and the one set here captures a local
 * vector by reference, so the second test must clear it before it returns.
 */
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hideout {
namespace {

TEST(Trace, RoundsNumbersAndPositionsForTheirFields) {
    struct Row {
        double v;
        int decimals;
        double expected;
    };
    const Row rows[] = {
        {1.23456, 3, 1.235},   {1.23449, 3, 1.234}, {-0.0004, 3, -0.0}, {2.5, 0, 3.0},
        {0.871428, 4, 0.8714}, {12.345, 2, 12.35},  {1.5, -1, 2.0},     {1.23456789, 9, 1.234568}, // decimals kept to 0..6
    };
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(Trace::Round(r.v, r.decimals), r.expected) << r.v << " " << r.decimals;
    // A float keeps its own value until rounded: 0.1f is 0.100000001...
    EXPECT_EQ(nlohmann::ordered_json(Trace::Round(0.1f)).dump(), "0.1");
    EXPECT_EQ(Trace::Position(Vector3(1.00049f, -2.0f, 0.1f)).dump(), "[1.0,-2.0,0.1]");
    // 1.25 is exact in binary, so this is a true half, and it goes up to 1.3.
    EXPECT_EQ(Trace::Position(Vector3(1.25f, 0, 0), 1).dump(), "[1.3,0.0,0.0]");
}

TEST(Trace, EmitsToItsSinkOnly) {
    std::vector<std::string> seen;
    EXPECT_FALSE(Trace::enabled());
    Trace::Emit("lost");
    Trace::SetSink(
        [&](std::string_view ev, const nlohmann::ordered_json& fields) { seen.push_back(std::string(ev) + fields.dump()); });
    EXPECT_TRUE(Trace::enabled());
    Trace::Emit("spawn", {{"player", Trace::Position(Vector3(1, 2, 3))}});
    Trace::SetSink(nullptr);
    Trace::Emit("lost");
    EXPECT_EQ(seen, std::vector<std::string>{"spawn{\"player\":[1.0,2.0,3.0]}"});
}

} // namespace
} // namespace hideout
