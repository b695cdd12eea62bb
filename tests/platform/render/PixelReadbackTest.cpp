#include <gtest/gtest.h>

#include "platform/render/PixelReadback.h"
#include "tests/platform/render/RenderTestScene.h"

namespace hideout {
namespace {

using test::GlRenderTest;
using test::Near;

// Reads of two frames come back in order, each with its own frame's colour, though the second
// frame was drawn before either was collected.
TEST_F(GlRenderTest, PixelReadbackGivesEachFrameItsOwnColourInOrder) {
    RenderSettings::sky = false;
    RenderSettings::backgroundColor = Color(0.2f, 0.4f, 0.6f);
    Frame();
    PixelReadback reads;
    reads.Request(10, 10);
    RenderSettings::backgroundColor = Color(0.8f, 0.1f, 0.3f);
    Frame();
    reads.Request(-5, 10000); // clamped into the frame
    EXPECT_EQ(reads.pending(), 2u);
    const auto first = reads.Collect(true), second = reads.Collect(true);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(Near(*first, Color32(51, 102, 153, 255), 1));
    EXPECT_TRUE(Near(*second, Color32(204, 26, 77, 255), 1));
    EXPECT_FALSE(reads.Collect(true));
    EXPECT_EQ(reads.pending(), 0u);

    // More reads than targets: the oldest is finished to make room, nothing is lost.
    for (size_t i = 0; i < PixelReadback::kTargets + 2; ++i) reads.Request(1, 1);
    EXPECT_EQ(reads.pending(), PixelReadback::kTargets + 2);
    int collected = 0;
    while (auto c = reads.Collect(true)) collected += Near(*c, Color32(204, 26, 77, 255), 1) ? 1 : 0;
    EXPECT_EQ(collected, static_cast<int>(PixelReadback::kTargets + 2));

    reads.Request(1, 1);
    reads.Discard();
    EXPECT_EQ(reads.pending(), 0u);
    EXPECT_FALSE(reads.Collect(true));
}

TEST(PixelReadbackHeadlessTest, ReadsTheEmptyFrameColourAtOnce) {
    test::TestEngine t;
    PixelReadback reads;
    reads.Request(3, 4);
    const auto c = reads.Collect();
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, Color32(RenderSettings::emptyFrameColor()));
}

} // namespace
} // namespace hideout
