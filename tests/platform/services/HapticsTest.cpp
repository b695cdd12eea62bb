/*
 * Checks that vibration requests are traced and, while an engine exists, also kept in a history
 * that belongs to that engine. A table runs each kind of call against its expected history entry
 * and trace fields. The other tests cover clearing, a change of engine and calls made with no
 * engine at all.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/services/Haptics.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// The sink captures `this`, so the destructor removes it before `events` is gone. A copied or
// moved object would leave the sink pointing at the old one.
struct Traced {
    std::vector<nlohmann::ordered_json> events;
    Traced() {
        Trace::SetSink([this](std::string_view ev, const nlohmann::ordered_json& fields) {
            if (ev == "haptics") events.push_back(fields);
        });
    }
    ~Traced() { Trace::SetSink(nullptr); }
};

// `milliseconds` is the length expected in the history, while `traced` holds the exact trace
// fields. The two can differ: default and pulse have a length but trace only their kind. A
// negative length is recorded as 0.
struct HapticCase {
    const char* name;
    std::function<void()> call;
    Haptics::Kind kind;
    int milliseconds;
    nlohmann::ordered_json traced;
};

TEST(Haptics, EveryCallIsRecordedAndTraced) {
    const HapticCase cases[] = {
        {"init", [] { Haptics::Init(); }, Haptics::Kind::Init, 0, {{"kind", "init"}}},
        {"default", [] { Haptics::Vibrate(); }, Haptics::Kind::Default, Haptics::kDefaultMilliseconds, {{"kind", "default"}}},
        {"short", [] { Haptics::VibrateShort(50); }, Haptics::Kind::Short, 50, {{"kind", "short"}, {"ms", 50}}},
        {"negative", [] { Haptics::VibrateShort(-5); }, Haptics::Kind::Short, 0, {{"kind", "short"}, {"ms", 0}}},
        {"pulse", [] { Haptics::VibratePulse(); }, Haptics::Kind::Pulse, Haptics::kPulseMilliseconds, {{"kind", "pulse"}}},
    };
    // A new trace and engine for each case start both lists empty, so a size of 1 means this call
    // alone.
    for (const HapticCase& c : cases) {
        Traced trace;
        test::TestEngine t;
        c.call();
        ASSERT_EQ(Haptics::History().size(), 1u) << c.name;
        EXPECT_EQ(Haptics::History()[0].kind, c.kind) << c.name;
        EXPECT_EQ(Haptics::History()[0].milliseconds, c.milliseconds) << c.name;
        ASSERT_EQ(trace.events.size(), 1u) << c.name;
        EXPECT_EQ(trace.events[0], c.traced) << c.name;
    }
}

TEST(Haptics, HistoryBelongsToTheEngineAndClears) {
    {
        test::TestEngine t;
        Haptics::Vibrate();
        Haptics::VibratePulse();
        EXPECT_EQ(Haptics::History().size(), 2u);
        Haptics::ClearHistory();
        EXPECT_TRUE(Haptics::History().empty());
        // Still in the history when the engine ends, so the empty history of `next` proves that
        // nothing is carried over.
        Haptics::Vibrate();
    }
    test::TestEngine next;
    EXPECT_TRUE(Haptics::History().empty());
}

TEST(Haptics, WithoutControllersOrEngineNothingIsFeltAndNothingFails) {
    Traced trace;
    Haptics::Vibrate(); // no engine: traced, not recorded
    EXPECT_TRUE(Haptics::History().empty());
    EXPECT_EQ(trace.events.size(), 1u);
    // SDL counts subsystem starts, so this one is paired with the quit below.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    test::TestEngine t;
    Haptics::Vibrate();
    Haptics::VibrateShort(100);
    Haptics::VibratePulse();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Three, not four: the call made before the engine existed was only traced.
    EXPECT_EQ(Haptics::History().size(), 3u);
}

} // namespace
} // namespace hideout
