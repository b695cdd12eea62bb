#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

// The AppLovin SDK key resource: one string field.
struct SdkKeyScriptable {
    std::string ApplovinSdkKey;
};

struct ApplovinSDKProperties {
    std::string AccountName;
    std::string sdkKey;
};

// Access to the AppLovin SDK key. The "resource" and the built-in account entry come from the
// build's service settings; the key is a secret and is never logged.
class SdkKeyManager {
public:
    static constexpr std::string_view DirectoryPath = "Assets/Resources";
    static constexpr std::string_view AssetPath = "Assets/Resources/ApplovinSdkKey.asset";
    static constexpr std::string_view ResourceLoadPath = "ApplovinSdkKey";

    // The built-in account entries (one).
    static std::vector<ApplovinSDKProperties> Sdk_Keys();
    // Nullopt, with an error in the log, when the build has no SDK key.
    static std::optional<SdkKeyScriptable> GetSdkObject();
    // The first entry whose account name or key equals `text`.
    static std::optional<ApplovinSDKProperties> GetSDKProperty(std::string_view text);
};

} // namespace hideout
