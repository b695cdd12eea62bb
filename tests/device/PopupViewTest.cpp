/*
 * Checks when the rating and offline dialogs appear and what their answers do, without drawing
 * anything. Each test starts the application, moves simulated time or connectivity checks forward,
 * and reads the result from trace events, the log and the list of open dialogs; buttons are
 * pressed by dialog id. Captures are made before StartApplication so that they include what
 * happens during the start. Preferences outlive a restart within a test, which is how a second
 * start is played.
 */
#include <gtest/gtest.h>

#include "DeviceFixture.h"
#include "ads/config/VelaAds.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using Button = NativeDialogs::Button;

// Counts openings, not dialogs still open: an answered dialog stays in the count, and "dialog"
// events of another kind or step, such as answers, are passed over.
int Shown(const test::TraceCapture& trace, const std::string& kind) {
    int n = 0;
    for (const auto& d : trace.Named("dialog"))
        if (d["kind"] == kind && d["what"] == "shown") ++n;
    return n;
}

struct PopupViewTest : test::DeviceFixture {};

TEST_F(PopupViewTest, TheRatingIsAskedFromTheSecondStartOnAndItsAnswerOpensTheStoreOnce) {
    {
        test::TraceCapture trace;
        StartApplication();
        // Well past the three seconds at which the second start asks, so the absence is not just a
        // matter of being early.
        t->Seconds(5.0);
        EXPECT_EQ(Shown(trace, "rating"), 0) << "never on the first start";
        EXPECT_EQ(PlayerPrefs::GetInt("CanShowRate", 0), 1);
    }
    // A fresh capture, so the counts below belong to the second start alone.
    test::TraceCapture trace;
    Log::Capture log;
    StartApplication();
    EXPECT_EQ(PlayerPrefs::GetInt("CanShowRate", 0), 1) << "kept from the first start";
    // 2.9 s and then 3.1 s enclose the moment at which the dialog opens.
    t->Seconds(2.9);
    EXPECT_EQ(Shown(trace, "rating"), 0);
    t->Seconds(0.2);
    ASSERT_EQ(Shown(trace, "rating"), 1);
    const auto shown = trace.Named("dialog");
    // The first start ran for 5 s, so a reading of 3.1 also shows that the clock began again with
    // the second.
    EXPECT_NEAR(Time::timeAsDouble(), 3.1, 0.02);
    NativeDialogs& dialogs = NativeDialogs::Current();
    ASSERT_EQ(dialogs.open().size(), 1u);
    // A copy, because answering takes the dialog off the open list while its id is still needed
    // below.
    const NativeDialogs::Shown dialog = dialogs.open()[0];
    EXPECT_EQ(dialog.ratingDialog.title, "Like this game?");
    EXPECT_EQ(dialog.ratingDialog.message, "Please take a moment to rate it. Thanks for your support!");
    EXPECT_EQ(dialog.ratingDialog.rateLabel, "Rate Now");
    EXPECT_EQ(dialog.ratingDialog.remindLabel, "Later");
    EXPECT_EQ(dialog.ratingDialog.declineLabel, "");
    // The refused press leaves the dialog open, as the accepted one after it shows.
    EXPECT_FALSE(dialogs.Press(dialog.id, Button::Decline)) << "no decline button";

    ASSERT_TRUE(dialogs.Press(dialog.id, Button::Rate));
    EXPECT_FALSE(dialogs.Press(dialog.id, Button::Rate)) << "a dialog answers once";
    EXPECT_FALSE(log.Contains("Rate Button pressed")) << "the answer comes on a later frame";
    t->Frames(2);
    EXPECT_EQ(log.Count("Rate Button pressed"), 1);
    const auto links = trace.Named("link_opened");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["url"], "https://store.hideout.invalid/store/apps/details?id=com.hideoutgames.hideout");
    t->Seconds(5.0);
    EXPECT_EQ(Shown(trace, "rating"), 1) << "once a start";
}

TEST_F(PopupViewTest, TheStoreLinkEncodesTheApplicationIdAndFollowsTheAmazonSwitch) {
    // Left as they are, "&" would begin another query parameter and "#" a fragment; they must come
    // out as %26 and %23, "=" as %3D and the space as %20.
    AdIds::Package = "com.x&evil=1 #";
    EXPECT_EQ(PopupView::StoreLink(), "https://store.hideout.invalid/store/apps/details?id=com.x%26evil%3D1%20%23");
    PlayerPrefs::SetInt("AmazonAds", 1);
    EXPECT_EQ(PopupView::StoreLink(), "amzn://apps/android?p=com.x%26evil%3D1%20%23");
    PlayerPrefs::SetInt("AmazonAds", 2);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(PopupView::StoreLink().rfind("https://", 0), 0u) << "only exactly 1 switches";
}

TEST_F(PopupViewTest, TheOfflineNoticeComesOncePerLossOfConnectivity) {
    test::TraceCapture trace;
    Log::Capture log;
    StartApplication();
    Checks(2);
    EXPECT_EQ(Shown(trace, "offline"), 0);
    online = false;
    // Three failed checks in a row still give one notice: the change counts, not the state. Only a
    // check that finds the connection back allows the next one.
    Checks(3);
    EXPECT_EQ(Shown(trace, "offline"), 1) << "once for one online-to-offline change";
    const NativeDialogs::Shown notice = NativeDialogs::Current().open().back();
    EXPECT_EQ(notice.messageDialog.title, "No Internet!");
    EXPECT_EQ(notice.messageDialog.message, "Please connect to internet and try again.");
    EXPECT_EQ(notice.messageDialog.buttonLabel, "Retry");
    ASSERT_TRUE(NativeDialogs::Current().Press(notice.id, Button::Ok));
    t->Frames(2);
    EXPECT_EQ(log.Count("Ok button Clicked"), 1);
    online = true;
    Checks(2);
    online = false;
    Checks(2);
    EXPECT_EQ(Shown(trace, "offline"), 2) << "offline, online, offline again: twice";
}

TEST_F(PopupViewTest, StartingOfflineShowsTheNoticeAtTheFirstCheck) {
    // Set before the start, so no check ever succeeds; the notice does not need an earlier online
    // state.
    online = false;
    test::TraceCapture trace;
    StartApplication();
    Checks(1);
    EXPECT_EQ(Shown(trace, "offline"), 1);
    EXPECT_LT(Time::timeAsDouble(), 1.0);
}

// Covers both ways of switching off: a saved purchase read at the start, and a change announced
// while the application runs.
TEST_F(PopupViewTest, WithAdvertisementsRemovedTheNoticeNeverComes) {
    online = false;
    {
        test::TraceCapture trace;
        PlayerPrefs::SetInt(VelaAds::Keys::AdsRemoved, 1);
        PlayerPrefs::Save();
        StartApplication();
        t->Seconds(7.0);
        EXPECT_EQ(Shown(trace, "offline"), 0);
        EXPECT_EQ(checks, 0) << "no check is even made";
    }
    // With the key left in place, the second half would pass for the same reason as the first.
    PlayerPrefs::DeleteKey(VelaAds::Keys::AdsRemoved);
    PlayerPrefs::Save();
    test::TraceCapture trace;
    StartApplication();
    t->Frames(1);
    VelaAds::OnDisableAdsChanged.Raise(VelaAds::Status::Yes); // the configuration switched advertising off
    t->Seconds(7.0);
    EXPECT_EQ(Shown(trace, "offline"), 0);
    // True through the event alone, as the saved key was deleted before this start.
    EXPECT_TRUE(popup->RemoveAdsPurchased());
}

} // namespace
} // namespace hideout
