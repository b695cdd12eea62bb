/*
 * Reads the AppLovin key and account name from the current service settings on each call, keeping
 * no copy, and offers them as a key object or as an entry found by name or key.
 */
#include "ads/networks/SdkKeyManager.h"

#include "platform/core/Log.h"
#include "platform/net/ServiceSettings.h"

namespace hideout {

std::vector<ApplovinSDKProperties> SdkKeyManager::Sdk_Keys() {
    const auto& applovin = ServiceSettings::Current().applovin;
    return {{applovin.accountName, applovin.sdkKey}};
}

std::optional<SdkKeyScriptable> SdkKeyManager::GetSdkObject() {
    const std::string& key = ServiceSettings::Current().applovin.sdkKey;
    if (key.empty()) {
        Log::Error("SdkKeyScriptable not found in Resources! Make sure it exists before build.");
        return std::nullopt;
    }
    return SdkKeyScriptable{key};
}

std::optional<ApplovinSDKProperties> SdkKeyManager::GetSDKProperty(std::string_view text) {
    // Empty fields are passed over, so an empty search text cannot match an account without a name
    // or key.
    for (const ApplovinSDKProperties& p : Sdk_Keys())
        if ((!p.AccountName.empty() && p.AccountName == text) || (!p.sdkKey.empty() && p.sdkKey == text)) return p;
    return std::nullopt;
}

} // namespace hideout
