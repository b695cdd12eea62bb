#include <gtest/gtest.h>

#include "balance/BalanceMatch.h"
#include "balance/Strategies.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace hideout::balance {
namespace {

class BalanceStrategy : public ::testing::TestWithParam<size_t> {};

// Each strategy earns what its name says within its first seconds: a strategy whose touches land
// on the wrong control (the eyedropper's sample once fell on the paint stick) shows a 0 here.
TEST_P(BalanceStrategy, EarnsItsOwnContribution) {
    const Strategy strategy = Strategies()[GetParam()];
    SCOPED_TRACE(strategy.name);
    Log::SetEnabled(false);
    test::TempDir data;
    const MatchResult r = PlayMatch("House", strategy, 1, 0, data / "match", 12.0);
    Log::SetEnabled(true);
    ASSERT_EQ(r.failure, "");
    EXPECT_FALSE(r.died); // no seeker reaches spawn 0 this early
    const auto has = [&](unsigned trait) { return (strategy.traits & trait) != 0; };
    if (has(kPose)) {
        EXPECT_GT(r.mean.pose, 0.0);
    } else {
        EXPECT_EQ(r.mean.pose, 0.0); // what it does not do stays out of its score
    }
    if (has(kPaint)) {
        EXPECT_GT(r.mean.paint, 0.0);
        EXPECT_GT(r.strokes, 0); // on the character, not turning the camera
    } else {
        EXPECT_EQ(r.mean.paint, 0.0);
    }
    if (has(kPlacement)) {
        EXPECT_GT(r.mean.placement, 0.0);
    } else {
        EXPECT_EQ(r.mean.placement, 0.0);
    }
    if (has(kMoves)) {
        EXPECT_GT(r.moved, 5.0);
    }
}

INSTANTIATE_TEST_SUITE_P(All, BalanceStrategy, ::testing::Range<size_t>(0, Strategies().size()),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                             std::string name;
                             for (const char c : std::string(Strategies()[param.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

} // namespace
} // namespace hideout::balance
