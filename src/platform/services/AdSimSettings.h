#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

// The simulated ad networks and their advertisement formats.
enum class AdNetwork { Admob, Max, LevelPlay };
enum class AdFormat { Interstitial, Rewarded, Banner, Mrec, Native, AppOpen };
// What the simulated consent platform answers AdMob's consent update.
enum class ConsentAnswer { Obtained, RequiredForm, Denied, Error };
// When a rewarded video grants its reward: before the close, after it, or never (closed early).
enum class RewardTiming { BeforeClose, AfterClose, None };

std::string_view AdNetworkName(AdNetwork network); // "admob", "max", "levelplay"
std::string_view AdFormatName(AdFormat format);    // "interstitial", "rewarded", "banner", ...

// How one format of one simulated network behaves.
struct AdFormatKnobs {
    double fill = 1.0;                               // share of loads that fill, 0..1
    double latency = 0.5;                            // seconds from a load to its answer
    int failCode = 3;                                // the error code of a load that does not fill
    double show = 3.0;                               // seconds a full-screen advertisement stays before it may be closed
    double revenue = 0.002;                          // US dollars per impression
    RewardTiming reward = RewardTiming::BeforeClose; // rewarded videos only
};

struct AdNetworkKnobs {
    bool startFails = false;
    ConsentAnswer consent = ConsentAnswer::Obtained; // admob only
    std::array<AdFormatKnobs, 6> formats{};
};

// The knobs of every simulated network (--ad-sim FILE); the defaults fill everything.
struct AdSimSettings {
    std::array<AdNetworkKnobs, 3> networks{};

    const AdNetworkKnobs& Of(AdNetwork network) const { return networks[static_cast<size_t>(network)]; }
    const AdFormatKnobs& Of(AdNetwork network, AdFormat format) const { return Of(network).formats[static_cast<size_t>(format)]; }
    AdNetworkKnobs& Of(AdNetwork network) { return networks[static_cast<size_t>(network)]; }
    AdFormatKnobs& Of(AdNetwork network, AdFormat format) { return Of(network).formats[static_cast<size_t>(format)]; }

    // The settings of this run: the defaults until the runner (or a test) sets them.
    static const AdSimSettings& Current();
    static void SetCurrent(AdSimSettings settings);
};

struct AdSimSettingsResult {
    AdSimSettings settings;
    // "member: reason" (loaded files: "FILE: member: reason"); the first one is reported.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Reads a document shaped {"*": {...}, "admob": {"consent": "obtained", "startFails": false,
// "interstitial": {"fill": 1, "latency": 0.5, "failCode": 3, "show": 3, "revenue": 0.002}}, ...}.
// "*" applies to every network, a named network over it. Unknown members, wrong types and values
// out of range are errors.
AdSimSettingsResult ParseAdSimSettings(std::string_view text);
AdSimSettingsResult LoadAdSimSettings(const std::filesystem::path& file);

} // namespace hideout
