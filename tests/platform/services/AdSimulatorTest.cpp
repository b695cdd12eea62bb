/*
 * These tests drive the advertisement simulator from its settings text to the callbacks and trace
 * lines a game would see. The settings tests parse JSON directly, while the fixture tests install
 * settings, build a TestEngine and step simulated time, since answers come on later frames and not
 * inside the call. TraceCapture collects the ad_load, ad_shown and ad_closed events, whose exact
 * JSON is compared. The current settings, the seed and the interactive flag are static state that
 * outlives an engine, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/services/AdSimSettings.h"
#include "platform/services/AdSimulator.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

// Settings are looked up in layers: a value given for the network itself, then one given under
// "*", then the built-in default. The merge goes member by member, so Admob's banner keeps its own
// fill of 0 and still takes latency 2 from "*".
TEST(AdSimSettings, MembersApplyPerNetworkOverTheCommonOnes) {
    // The admob member stands before "*" on purpose: if the members were simply applied in
    // document order, the common fill of 0.5 would overwrite Admob's 0.
    const auto r = ParseAdSimSettings(R"({"admob": {"consent": "required-form", "banner": {"fill": 0}},
        "*": {"startFails": true, "banner": {"fill": 0.5, "latency": 2, "failCode": 9, "show": 1, "revenue": 0.01}},
        "levelplay": {"rewarded": {"reward": "after"}}})");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const AdSimSettings& s = r.settings;
    EXPECT_EQ(s.Of(AdNetwork::Admob).consent, ConsentAnswer::RequiredForm);
    EXPECT_EQ(s.Of(AdNetwork::Admob, AdFormat::Banner).fill, 0.0) << "the network wins wherever it stands";
    EXPECT_EQ(s.Of(AdNetwork::Admob, AdFormat::Banner).latency, 2.0);
    EXPECT_EQ(s.Of(AdNetwork::Max, AdFormat::Banner).fill, 0.5);
    EXPECT_EQ(s.Of(AdNetwork::Max, AdFormat::Banner).failCode, 9);
    EXPECT_TRUE(s.Of(AdNetwork::LevelPlay).startFails);
    EXPECT_EQ(s.Of(AdNetwork::LevelPlay, AdFormat::Rewarded).reward, RewardTiming::AfterClose);
    // The "*" member speaks only of banners, so an interstitial keeps fill 1 and a show time of 3.
    EXPECT_EQ(s.Of(AdNetwork::Max, AdFormat::Interstitial).fill, 1.0) << "defaults stay";
    EXPECT_EQ(s.Of(AdNetwork::Max, AdFormat::Interstitial).show, 3.0);
}

TEST(AdSimSettings, BadDocumentsNameTheMemberAndTheReason) {
    // Each pair holds a document and the first error expected from it, written as the dotted path
    // of the member, a colon and the reason. The same member can be valid in one place and unknown
    // in another: consent is accepted under admob but not under max, and reward under rewarded but
    // not under banner.
    const std::pair<const char*, const char*> cases[] = {
        {"[1]", "(document): must be a JSON object"},
        {"{", "(document): not valid JSON"},
        {R"({"unity": {}})", "unity: unknown member"},
        {R"({"max": 1})", "max: must be an object"},
        {R"({"max": {"video": {}}})", "max.video: unknown member"},
        {R"({"max": {"consent": "obtained"}})", "max.consent: unknown member"},
        {R"({"admob": {"consent": "maybe"}})", "admob.consent: must be \"obtained\", \"required-form\", \"denied\" or \"error\""},
        {R"({"admob": {"startFails": 1}})", "admob.startFails: must be true or false"},
        {R"({"admob": {"banner": {"fill": 1.5}}})", "admob.banner.fill: must be a number from 0 to 1"},
        {R"({"*": {"banner": {"latency": "1"}}})", "*.banner.latency: must be a number from 0 to 60"},
        {R"({"max": {"banner": {"failCode": 2.5}}})", "max.banner.failCode: must be a whole number from -100000 to 100000"},
        // Past the signed 64-bit range: read as signed it would wrap to -1.
        {R"({"max": {"banner": {"failCode": 18446744073709551615}}})",
         "max.banner.failCode: must be a whole number from -100000 to 100000"},
        {R"({"max": {"banner": {"reward": "after"}}})", "max.banner.reward: unknown member"},
        {R"({"levelplay": {"rewarded": {"reward": "later"}}})",
         "levelplay.rewarded.reward: must be \"before\", \"after\" or \"none\""},
        {R"({"max": {"interstitial": {"revenue": -1}}})", "max.interstitial.revenue: must be a number from 0 to 1000"},
    };
    for (const auto& [text, error] : cases) {
        const auto r = ParseAdSimSettings(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.errors.front(), error) << text;
    }
    test::TempDir dir;
    // A file that cannot be read is reported under its full path, and an error inside a readable
    // file gets that path put before the member's own path.
    const auto missing = LoadAdSimSettings(dir / "none.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.errors.front(), (dir / "none.json").string() + ": cannot be read (missing, not a file or over 1 MiB)");
    std::ofstream(dir / "bad.json") << R"({"max": {"banner": {"fill": 2}}})";
    EXPECT_EQ(LoadAdSimSettings(dir / "bad.json").errors.front(),
              (dir / "bad.json").string() + ": max.banner.fill: must be a number from 0 to 1");
}

// Runs with Max interstitials filled half the time, so that the seed decides which loads succeed.
// Every other network and format keeps its defaults.
struct AdSimFixture : ::testing::Test {
    void SetUp() override {
        AdSimSettings s;
        s.Of(AdNetwork::Max, AdFormat::Interstitial).fill = 0.5;
        AdSimSettings::SetCurrent(s);
    }
    void TearDown() override {
        // An empty settings object brings back the defaults; without these three resets a later
        // test would inherit the half fill, the last seed or the interactive mode.
        AdSimSettings::SetCurrent({});
        AdSimulator::SetSeed(RandomStream::kDefaultSeed);
        AdSimulator::SetInteractive(false);
    }
    // The outcomes of `n` loads made one after another in a fresh engine with this seed.
    static std::vector<bool> Outcomes(uint64_t seed, int n) {
        // The seed is set before the engine is built, so two calls with equal arguments go through
        // the same steps from the same start.
        AdSimulator::SetSeed(seed);
        test::TestEngine t;
        std::vector<bool> out;
        for (int i = 0; i < n; ++i)
            AdSimulator::Get().Load(AdNetwork::Max, AdFormat::Interstitial, [&](bool ok, int) { out.push_back(ok); });
        // The callbacks write into the local vector by reference, so the simulated second has to
        // outlast the load latency: they must all have run before the function returns.
        t.Seconds(1.0);
        return out;
    }
};

// Checks the timing first and the randomness after it. The load is unanswered at 0.45 s and
// answered at 0.55 s, which pins the default latency between the two without depending on the
// exact frame.
TEST_F(AdSimFixture, AnswersComeOnALaterFrameAfterTheLatencyAndRepeatWithTheSeed) {
    test::TestEngine t;
    test::TraceCapture trace;
    bool answered = false;
    // The flag takes the value of ok, so it turns true only for a load that was answered and also
    // filled.
    AdSimulator::Get().Load(AdNetwork::Admob, AdFormat::Banner, [&](bool ok, int) { answered = ok; });
    EXPECT_FALSE(answered) << "never inside the call";
    t.Seconds(0.45);
    EXPECT_FALSE(answered);
    t.Seconds(0.1);
    EXPECT_TRUE(answered);
    ASSERT_EQ(trace.Named("ad_load").size(), 1u);
    EXPECT_EQ(trace.Named("ad_load")[0].dump(), R"({"network":"admob","kind":"banner","ok":true})");

    bool posted = false;
    // Even a delay of zero waits for the next frame, so a caller can finish its own work before
    // the callback runs.
    AdSimulator::Get().Post(0, [&] { posted = true; });
    EXPECT_FALSE(posted);
    t.Frames(1);
    EXPECT_TRUE(posted);

    // Forty loads make it very unlikely that two different seeds give the same sequence by chance,
    // while the same seed must repeat it exactly.
    const auto a = Outcomes(7, 40), b = Outcomes(7, 40), c = Outcomes(8, 40);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const auto fills = std::count(a.begin(), a.end(), true);
    // With a fill of 0.5 about 20 of the 40 loads should succeed; 9 to 31 are accepted, which
    // catches a fill that is ignored or applied as all or nothing.
    EXPECT_GT(fills, 8);
    EXPECT_LT(fills, 32);
}

// A banner, MREC or native view is traced when it comes on screen and when it leaves it, hidden
// or closed, at the end of the frame: what the player saw, with where it stood then.
TEST_F(AdSimFixture, ViewsAreTracedWhenTheyComeOnScreenAndLeaveIt) {
    test::TestEngine t;
    test::TraceCapture trace;
    AdSimulator& sim = AdSimulator::Get();
    // Returns the events gathered since the last call as "name json" and empties the capture, so
    // each check sees only the frames stepped since the one before.
    auto lines = [&] {
        std::vector<std::string> out;
        for (const auto& [ev, f] : trace.events) out.push_back(ev + " " + f.dump());
        trace.events.clear();
        return out;
    };
    const int banner = sim.OpenView(AdNetwork::Admob, AdFormat::Banner, Vector2(320, 50), AdViewPosition::TopLeft);
    const int mrec = sim.OpenView(AdNetwork::Max, AdFormat::Mrec, Vector2(300, 250), AdViewPosition::BottomLeft);
    t.Frames(1);
    EXPECT_EQ(lines(), std::vector<std::string>{}) << "opened, not yet on screen";
    sim.ShowView(banner, true);
    sim.MoveView(banner, AdViewPosition::TopCenter); // in the same frame: it is seen there
    sim.ShowView(mrec, true);
    t.Frames(1);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"(ad_shown {"network":"admob","kind":"banner","placement":"default","position":"top_center"})",
                           R"(ad_shown {"network":"max","kind":"mrec","placement":"default","position":"bottom_left"})"}));
    sim.ShowView(mrec, false);
    sim.ShowView(banner, false);
    sim.ShowView(banner, true); // hidden and back within the frame: nothing changed on screen
    t.Frames(1);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"(ad_closed {"network":"max","kind":"mrec","placement":"default","position":"bottom_left"})"}));
    // The banner is still on screen and so gets its closing line now. The MREC got its line when
    // it was hidden, and closing it must not add a second one.
    sim.CloseView(banner);
    sim.CloseView(mrec); // hidden already
    t.Frames(1);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"(ad_closed {"network":"admob","kind":"banner","placement":"default","position":"top_center"})"}));
}

// Keeps each pause notice in order, so a test can tell one pause and one resume from repeated or
// missing ones.
class PauseRecorder : public Component {
public:
    std::vector<bool> seen;

protected:
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

// Follows one rewarded advertisement from the request to its end with nobody there to close it.
// Expected are opened and paid on the next frame, then rewarded before closed, with the game
// paused once and resumed once.
TEST_F(AdSimFixture, AFullScreenAdvertisementPausesTheGameAndHeadlessClosesItselfAfterItsShowTime) {
    test::TestEngine t;
    test::TraceCapture trace;
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    std::vector<std::string> calls;
    AdSimulator::FullScreenCallbacks cb;
    cb.opened = [&] { calls.push_back("opened"); };
    // The text form of 0.002 is "0.002000"; its first five characters are enough to compare.
    cb.paid = [&](double revenue) { calls.push_back("paid " + std::to_string(revenue).substr(0, 5)); };
    cb.closed = [&] { calls.push_back("closed"); };
    cb.rewarded = [&] { calls.push_back("rewarded"); };
    AdSimulator::Get().ShowFullScreen(AdNetwork::LevelPlay, AdFormat::Rewarded, "DefaultRewardedVideo", cb);
    // The overlay object exists as soon as the call returns, but the callbacks wait for the next
    // frame.
    EXPECT_TRUE(calls.empty());
    ASSERT_NE(GameObject::Find("AdSimFullScreen"), nullptr) << "drawn over the game";
    t.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"opened", "paid 0.002"}));
    EXPECT_EQ(recorder->seen, std::vector<bool>{true});

    // A second request while one is showing is refused through failedToShow and must leave the
    // first untouched. The later check for a single ad_shown event confirms that the refused one
    // was not traced.
    bool secondFailed = false;
    AdSimulator::FullScreenCallbacks second;
    second.failedToShow = [&](int) { secondFailed = true; };
    AdSimulator::Get().ShowFullScreen(AdNetwork::Max, AdFormat::Interstitial, "default", second);
    t.Frames(1);
    EXPECT_TRUE(secondFailed) << "one at a time";

    EXPECT_FALSE(AdSimulator::Get().CloseFullScreen()) << "not before its show time";
    t.Seconds(3.0);
    EXPECT_FALSE(AdSimulator::Get().fullScreenShowing());
    // One more frame is stepped before the callbacks are compared, because showing has already
    // ended by then but its callbacks may follow a frame later.
    t.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"opened", "paid 0.002", "rewarded", "closed"}));
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false}));
    ASSERT_EQ(trace.Named("ad_shown").size(), 1u);
    EXPECT_EQ(trace.Named("ad_shown")[0].dump(),
              R"({"network":"levelplay","kind":"rewarded","placement":"DefaultRewardedVideo"})");
    ASSERT_EQ(trace.Named("ad_closed").size(), 1u);
    EXPECT_EQ(trace.Named("ad_closed")[0]["rewarded"], true);
    EXPECT_EQ(GameObject::Find("AdSimFullScreen"), nullptr);
}

// In interactive mode the advertisement does not end by itself. The close button exists from the
// start but stays inactive until closing is allowed, and eleven simulated seconds go by to show
// that time alone closes nothing.
TEST_F(AdSimFixture, InTheWindowAPersonClosesItWithTheCloseButtonOnceItMayClose) {
    // The mode is set before the engine is built, and TearDown switches it off again.
    AdSimulator::SetInteractive(true);
    test::TestEngine t;
    bool closed = false;
    AdSimulator::FullScreenCallbacks cb;
    cb.closed = [&] { closed = true; };
    AdSimulator::Get().ShowFullScreen(AdNetwork::Admob, AdFormat::Interstitial, "default", cb);
    t.Seconds(1.0);
    GameObject* button = AdSimulator::Get().closeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf()) << "no close button yet";
    t.Seconds(10.0);
    EXPECT_TRUE(AdSimulator::Get().fullScreenShowing()) << "stays until closed";
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(AdSimulator::Get().CloseFullScreen());
    t.Frames(1);
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace hideout
