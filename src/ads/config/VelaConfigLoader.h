#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

namespace hideout {

// Downloads the remote advertising configuration once at start and applies the first entry of
// this platform's member: identifiers, network order (which starts the networks), banner and
// native networks, switches, share of interstitials, timer values and ad-free grace. Every value
// is checked against its form first; a refused value keeps the built-in one. Whatever the
// outcome, OnJsonLoaded fires once, and the result is traced as "ads_config".
class VelaConfigLoader : public Component {
public:
    static constexpr std::string_view KEY_IOS = "iOS";
    static constexpr std::string_view KEY_ANDROID = "Android";

    // One entry of the document as texts; a member the document lacks is missing.
    struct AdIdsData {
        std::optional<std::string> AdmobInterstitialId, AdmobBannerId, AdmobBanner2Id, AdmobNativeBannerId;
        std::optional<std::string> AppLovinInterstitialId, AppLovinBannerId, AppLovinBanner2Id, AppLovinNativeBannerId;
        std::optional<std::string> LevelPlayAppkey, TenjinSdkId, StoreID;
        std::optional<std::string> ad_miss_count, AdsPercentage, ad_provider, ad_provider_Banner, ad_provider_Native;
        std::optional<std::string> DisableInhouse, DisableAds, DisableIAP, DisableApplovin;
        std::optional<std::string> TimeInSec, CoolDownTime;
    };
    struct Refusal {
        std::string member; // the document's member name
        std::string why;    // never the value itself
        bool operator==(const Refusal&) const = default;
    };
    // What a document holds for one platform.
    struct ParsedConfig {
        enum class Outcome {
            Entry,     // an entry to apply (its refused values already removed)
            NoEntry,   // no array for the platform, or an empty one: nothing to apply
            Unreadable // not JSON, or not an object at the top
        };
        Outcome outcome = Outcome::Unreadable;
        AdIdsData entry;
        std::vector<Refusal> refused;
        std::string error; // why a document is unreadable
    };

    struct AdIdsParser {
        // The entry's members as texts: a string as it is, a number, true, false or null as written.
        // An object or array is no text: it stays missing and is listed in `notText` when given.
        static AdIdsData Parse(const nlohmann::json& node, std::vector<Refusal>* notText = nullptr);
    };
    struct AdIdsComparer {
        static std::vector<std::string> localIds;
        static void SetLocalIds(std::vector<std::string> ids) { localIds = std::move(ids); }
        // True when every non-empty one of the nine identifiers of `data` is among localIds.
        static bool Compare(const AdIdsData& data);
    };

    std::string jsonUrl;
    std::optional<AdIdsData> runtimeData;
    // Web-request limits of the download.
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 20.0;

    // A one-way latch: false until the download has ended, then true for the rest of the run.
    static bool IsJsonLoaded() { return isJsonLoaded; }
    // Turning it true raises OnJsonLoaded (once); false after true is ignored.
    static void SetIsJsonLoaded(bool value);
    static Event<> OnJsonLoaded;
    static bool IdsMatched;

    // Reads a whole document: the first entry of `platformKey`, each value checked against its form.
    static ParsedConfig ParseDocument(std::string_view text, std::string_view platformKey = KEY_ANDROID);

    void ApplyLocalIdsToComparer();
    // Applies a checked entry in the fixed order; returns the member names applied.
    std::vector<std::string> ApplyRuntimeConfig(const AdIdsData& data);

    // Every static back to its process-start value; each new engine does it.
    static void ResetStatics();

protected:
    void Start() override;

private:
    Task<void> DownloadAdConfig();
    // Traces the result and closes the latch.
    void Finish(bool remote, const std::vector<std::string>& applied, const std::vector<Refusal>& refused);

    static bool isJsonLoaded;
};

} // namespace hideout
