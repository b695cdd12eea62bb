#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <version>

namespace hideout {

enum class VibrationTypes { ButtonClick = 0, Normal = 1, Reward = 2, Strong = 3 };

// The short calls through which the game's screens reach the advertising layer, analytics and
// haptics. Each forwards to the advertisement facade; calls that say so drop every failure,
// including a missing facade or analytics component. Each request is written to the trace with
// the calling function, which the facade's decision names too.
class AdsManager {
public:
#if defined(__cpp_lib_source_location)
    using Where = std::source_location;
#else
    // clang before 15 lacks the builtin libstdc++'s source_location needs; this one knows only the
    // bare function name ("OnClick_Pause").
    struct Where {
        static constexpr Where current(const char* function = __builtin_FUNCTION()) { return Where{function}; }
        constexpr const char* function_name() const { return function; }
        const char* function = "";
    };
#endif

    static void Interstitial_Ad(Where caller = Where::current());
    static void PlayAd(Where caller = Where::current());
    static void Persistent_Interstitial_Ad(Where caller = Where::current());
    static void Interstitial_Ad_WithAdLoading(float time, bool ConsiderTime, Where caller = Where::current());
    static void Rewarded_Ad(std::function<void()> m_Reward, Where caller = Where::current());
    static void Analytics(const std::string& str);
    static void Rate_Us(Where caller = Where::current());
    static void ShowNativeRating(bool hasProbility, Where caller = Where::current());
    static bool ProbabilityCheck(float val);
    static void OpenLink(const std::string& link, Where caller = Where::current());
    static void MoreGames(Where caller = Where::current());
    static void RestrictAppOpen(Where caller = Where::current());
    static void RemoveAds(Where caller = Where::current());
    static void BtnHaptics();
    static void PlayHaptics(VibrationTypes vibrationType);
    static void Unload_Resources();
    static bool HasNotch() { return false; }

    // "GameCanvas::OnClick_Pause" from a compiler's function signature.
    static std::string CallerName(const Where& where);
};

} // namespace hideout
