#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

// Every identifier and address the game was built with (assets/config/services.json). An empty
// address means "none configured". Secrets (keys) are never written to the log or the trace.
struct ServiceSettings {
    std::string applicationId; // the store id of this application ("com.maker.game")
    std::string appName;
    std::string version;
    int bundle = 0;
    std::string developerId; // the store's decimal developer number

    struct Admob {
        std::string appId, interstitial, banner, banner2, native;
    } admob;
    struct AppLovin {
        std::string accountName, sdkKey, interstitial, banner, banner2, native;
    } applovin;
    struct LevelPlay {
        std::string appKey;
    } levelplay;
    struct Tenjin {
        std::string sdkKey;
    } tenjin;

    std::string jsonLink;
    std::string crossPromoDescriptorUrl;                         // every slot, unless given per slot
    std::map<std::string, std::string> crossPromoDescriptorUrls; // slot kind name -> address
    std::string videoDescriptorUrl;
    std::string ipEchoUrl;
    std::string geolocationUrl;
    std::string connectivityUrl;
    std::string storeWebUrl;
    std::string developerPageUrl;
    std::string privacyPolicyUrl;

    // The descriptor address of one promotion slot kind ("TopBanner", ...).
    std::string CrossPromoDescriptorFor(std::string_view slot) const;

    // The settings of this run: empty until the runner (or a test) sets them.
    static const ServiceSettings& Current();
    static void SetCurrent(ServiceSettings settings);
};

struct ServiceSettingsResult {
    ServiceSettings settings;
    // "member: reason" (loaded files: "FILE: member: reason"); the first one is reported.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Reads one settings document over `base`: every member it gives replaces base's, the rest stays.
// Unknown members, values of the wrong type, ids and keys not of their form and addresses against
// the web-request rules are errors; values are never echoed in them.
ServiceSettingsResult ParseServiceSettings(std::string_view text, const ServiceSettings& base = {});

// The shipped settings, then the override file over them (when given).
ServiceSettingsResult LoadServiceSettings(const std::filesystem::path& shipped,
                                          const std::optional<std::filesystem::path>& override);

} // namespace hideout
