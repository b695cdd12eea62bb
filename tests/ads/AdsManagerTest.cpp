/*
 * Calls the static AdsManager functions in different surroundings and checks what comes out: with
 * no facade present, with a trace sink that throws, and with a facade and a popup view on a test
 * engine. Results are read from captured trace events, log lines, open dialogs and the haptics
 * history. The sink, the random state and the haptics history are shared by the whole process, so
 * a test installs, seeds or clears what it relies on before making its calls.
 */
#include <gtest/gtest.h>

#include "ads/AdsManager.h"

#include <functional>
#include <utility>

#include "ads/AdsCalling.h"
#include "device/PopupView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/services/Haptics.h"
#include "platform/services/NativeDialogs.h"
#include "support/TestEngine.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using test::TraceCapture;

// Being a named function, it gives the trace a caller to report; the first test expects it as
// "{anonymous}::PauseButton".
void PauseButton() { AdsManager::Interstitial_Ad(); }

TEST(AdsManager, WithoutAFacadeCallsAreTracedAndDropped) {
    TraceCapture trace;
    EXPECT_NO_THROW({
        PauseButton();
        AdsManager::Rewarded_Ad([] {});
        AdsManager::Rate_Us();
        AdsManager::MoreGames();
        AdsManager::RemoveAds();
        AdsManager::Analytics("Gameplay");
        AdsManager::OpenLink("https://example.invalid/");
    });
    // Index 5 is read below, so at least six events must exist before going on. Analytics is the
    // sixth call, so finding it at index 5 means the five calls before it left five events between
    // them.
    ASSERT_GE(trace.events.size(), 6u);
    EXPECT_EQ(trace.events[0].first, "ad_request");
    EXPECT_EQ(trace.events[0].second["kind"], "interstitial");
    EXPECT_EQ(trace.events[0].second["caller"], "{anonymous}::PauseButton");
    EXPECT_EQ(trace.events[5].first, "analytics");
    EXPECT_EQ(trace.events[5].second["screen"], "Gameplay");
    EXPECT_FALSE(AdsManager::HasNotch());
}

// Whatever fails inside a forwarded call stays inside it: with a trace that throws (and not even
// a standard exception), every call returns normally and logs the failure it dropped.
TEST(AdsManager, AFailureInsideAForwardedCallNeverReachesTheCaller) {
    // Removes the sink in its destructor, so the throwing one cannot leak into later tests even
    // when this one ends early.
    struct Throwing {
        Throwing() {
            Trace::SetSink([](std::string_view, const nlohmann::ordered_json&) { throw 42; });
        }
        ~Throwing() { Trace::SetSink(nullptr); }
    } throwing;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"Interstitial_Ad", [] { AdsManager::Interstitial_Ad(); }},
        {"PlayAd", [] { AdsManager::PlayAd(); }},
        {"Persistent_Interstitial_Ad", [] { AdsManager::Persistent_Interstitial_Ad(); }},
        {"Interstitial_Ad_WithAdLoading", [] { AdsManager::Interstitial_Ad_WithAdLoading(2.0f, true); }},
        {"Rewarded_Ad", [] { AdsManager::Rewarded_Ad([] {}); }},
        {"Analytics", [] { AdsManager::Analytics("Gameplay"); }},
        {"Rate_Us", [] { AdsManager::Rate_Us(); }},
        {"ShowNativeRating", [] { AdsManager::ShowNativeRating(false); }},
        {"OpenLink", [] { AdsManager::OpenLink("https://example.invalid/"); }},
        {"MoreGames", [] { AdsManager::MoreGames(); }},
        {"RestrictAppOpen", [] { AdsManager::RestrictAppOpen(); }},
        {"RemoveAds", [] { AdsManager::RemoveAds(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        Log::Capture log;
        EXPECT_NO_THROW(call());
        int dropped = 0;
        for (const auto& line : log.Lines()) dropped += line.text.find("dropped a failure") != std::string::npos;
        // Zero would mean a failure that vanished without a word, two that nested handlers both
        // reported it.
        EXPECT_EQ(dropped, 1);
    }
}

// The native rating request reaches the dialog holder's rating dialog: always when forced, in
// about half of the calls on a chance.
TEST(AdsManager, ProbabilitiesAndNativeRating) {
    test::TestEngine t;
    GameObject* go = GameObject::Create("Device");
    go->AddComponent<AdsCalling>();
    go->AddComponent<PopupView>();
    Random::InitState(7);
    TraceCapture trace;
    for (int i = 0; i < 400; ++i) {
        EXPECT_FALSE(AdsManager::ProbabilityCheck(0.0f));
        AdsManager::ShowNativeRating(false);
    }
    const int forced = trace.Count("dialog", "kind", "rating");
    trace.events.clear();
    for (int i = 0; i < 400; ++i) AdsManager::ShowNativeRating(true);
    const int chance = trace.Count("dialog", "kind", "rating");
    EXPECT_EQ(forced, 400);
    // 400 draws at one half give about 200 with a standard deviation of 10, so the bounds lie five
    // deviations away; the fixed seed keeps the count the same from run to run.
    EXPECT_GT(chance, 150);
    EXPECT_LT(chance, 250);
    EXPECT_EQ(NativeDialogs::Current().open().size(), static_cast<size_t>(forced + chance));
}

TEST(AdsManager, HapticsByVibrationType) {
    test::TestEngine t;
    // The indexes below count from the first call of this test, so earlier entries have to go.
    Haptics::ClearHistory();
    AdsManager::BtnHaptics();
    AdsManager::PlayHaptics(VibrationTypes::Normal);
    AdsManager::PlayHaptics(VibrationTypes::Reward);
    AdsManager::PlayHaptics(VibrationTypes::Strong);
    const auto& calls = Haptics::History();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Haptics::Kind::Short);
    EXPECT_EQ(calls[0].milliseconds, 50);
    EXPECT_EQ(calls[1].milliseconds, 100);
    EXPECT_EQ(calls[2].kind, Haptics::Kind::Pulse);
    EXPECT_EQ(calls[3].kind, Haptics::Kind::Default);
}

} // namespace
} // namespace hideout
