// The build-settings file as the runner reads it: over the shipped settings (the --services
// override) and on its own. What it accepts must hold only values of their forms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/net/ServiceIds.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/UrlRules.h"

namespace {

using hideout::ServiceIds;
using hideout::ServiceSettings;

// The settings are read and parsed on the first call and kept in a static, so later inputs reuse
// them and the address taken in the fuzz entry stays valid for the whole process. A file that
// can't be read or parsed aborts at once, since the override pass has no base without it.
const ServiceSettings& Shipped() {
    static const ServiceSettings shipped = [] {
        const auto file = std::filesystem::path(HIDEOUT_SOURCE_ROOT) / "assets/config/services.json";
        const auto text = hideout::FileUtil::ReadFile(file, 1u << 20);
        if (!text) std::abort();
        auto parsed = hideout::ParseServiceSettings(*text);
        if (!parsed.ok()) std::abort();
        return parsed.settings;
    }();
    return shipped;
}

// Aborts instead of using assert, so the checks still run in builds that define NDEBUG.
void Expect(bool holds) {
    if (!holds) std::abort();
}

// Refusal gives the reason an address is turned down, so an empty reason means it passes. Empty
// text is let through before the rules are asked.
bool Address(std::string_view text) { return text.empty() || hideout::UrlRules::Refusal(text).empty(); }
template <bool (*Check)(std::string_view)>
bool OrEmpty(std::string_view text) {
    return text.empty() || Check(text);
}

// Every value of accepted settings is of its form (or empty where the base had none).
void CheckForms(const ServiceSettings& s) {
    Expect(OrEmpty<ServiceIds::IsApplicationId>(s.applicationId));
    Expect(OrEmpty<ServiceIds::IsLabel>(s.appName));
    // The version has a length bound on top of the label form: 32 bytes pass, 33 abort.
    Expect(s.version.empty() || (ServiceIds::IsLabel(s.version) && s.version.size() <= 32));
    Expect(s.bundle >= 0);
    Expect(OrEmpty<ServiceIds::IsStoreDeveloperId>(s.developerId));
    Expect(OrEmpty<ServiceIds::IsAdmobAppId>(s.admob.appId));
    for (const std::string* id : {&s.admob.interstitial, &s.admob.banner, &s.admob.banner2, &s.admob.native})
        Expect(OrEmpty<ServiceIds::IsAdmobAdUnitId>(*id));
    Expect(OrEmpty<ServiceIds::IsLabel>(s.applovin.accountName));
    Expect(OrEmpty<ServiceIds::IsAppLovinSdkKey>(s.applovin.sdkKey));
    for (const std::string* id : {&s.applovin.interstitial, &s.applovin.banner, &s.applovin.banner2, &s.applovin.native})
        Expect(OrEmpty<ServiceIds::IsAppLovinAdUnitId>(*id));
    Expect(OrEmpty<ServiceIds::IsLevelPlayAppKey>(s.levelplay.appKey));
    Expect(OrEmpty<ServiceIds::IsTenjinSdkKey>(s.tenjin.sdkKey));
    for (const std::string* url :
         {&s.jsonLink, &s.crossPromoDescriptorUrl, &s.videoDescriptorUrl, &s.ipEchoUrl, &s.geolocationUrl, &s.connectivityUrl,
          &s.storeWebUrl, &s.developerPageUrl, &s.privacyPolicyUrl})
        Expect(Address(*url));
    for (const auto& [slot, url] : s.crossPromoDescriptorUrls) {
        Expect(Address(url));
        Expect(!slot.empty());
        // The lookup by slot name must also give an acceptable or empty address, whichever one it
        // picks.
        Expect(Address(s.CrossPromoDescriptorFor(slot)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The cast gives both list elements the same pointer type; a bare nullptr would stop the
    // loop's type from being deduced. Null selects the parse without a base.
    for (const ServiceSettings* base : {&Shipped(), static_cast<const ServiceSettings*>(nullptr)}) {
        const ServiceSettingsResult result = base ? ParseServiceSettings(text, *base) : ParseServiceSettings(text);
        // Messages are checked before ok(), so rejected input is covered too: a refusal may not
        // carry a blank error.
        for (const std::string& e : result.errors) Expect(!e.empty());
        if (result.ok()) CheckForms(result.settings);
    }
    return 0;
}
