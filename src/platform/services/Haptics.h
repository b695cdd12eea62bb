#pragma once
#include <string_view>
#include <vector>

namespace hideout {

// The phone's vibrator. Each call is recorded on the current engine, traced as "haptics" with its
// kind, and felt as a rumble on every game controller that is open; without one nothing is felt.
class Haptics {
public:
    enum class Kind { Init, Default, Short, Pulse };
    struct Call {
        Kind kind;
        int milliseconds; // the length asked for (Short), else the rumble's own length
    };

    // Before the first vibration (the advertising layer's start-up).
    static void Init();
    // The platform's default (strong) vibration.
    static void Vibrate();
    // A vibration of the given length; lengths below 0 count as 0.
    static void VibrateShort(int milliseconds);
    // The plugin's short pulse pattern.
    static void VibratePulse();

    static const std::vector<Call>& History();
    static void ClearHistory();
    static std::string_view KindName(Kind kind); // "init", "default", "short", "pulse"

    static constexpr int kDefaultMilliseconds = 400;
    static constexpr int kPulseMilliseconds = 120;
};

} // namespace hideout
