#include <gtest/gtest.h>

#include "platform/services/LinkOpener.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

// Headless (the default), an accepted link is only traced; a refused one leaves no trace.
TEST(LinkOpener, HeadlessLinksAreOnlyTraced) {
    LinkOpener::ResetForTests();
    test::TraceCapture trace;
    EXPECT_TRUE(LinkOpener::Open("https://store.hideout.invalid/store/apps/dev?id=1"));
    EXPECT_FALSE(LinkOpener::Open("file:///etc/passwd"));
    EXPECT_FALSE(LinkOpener::Open("https://a.invalid/$(reboot) x"));
    ASSERT_EQ(trace.Count("link_opened"), 1);
    EXPECT_EQ(trace.Named("link_opened")[0]["url"], "https://store.hideout.invalid/store/apps/dev?id=1");
    EXPECT_EQ(LinkOpener::LastOpened(), "https://store.hideout.invalid/store/apps/dev?id=1");
    LinkOpener::ResetForTests();
}

} // namespace
} // namespace hideout
