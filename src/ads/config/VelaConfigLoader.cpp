/*
 * Turns a downloaded JSON document into advertising settings for the running game. Start snapshots
 * the current identifiers and fetches the document; ParseDocument converts one platform entry to
 * texts and drops those of the wrong form; ApplyRuntimeConfig hands the rest to AdIds, VelaAds and
 * the timer. The kMembers table drives parsing, checking and the list of applied names, so the
 * three agree on what a member is called. Finish ends every route through the download, and it
 * runs after the values are applied because listeners of OnJsonLoaded read them.
 */
#include "ads/config/VelaConfigLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/pacing/TimerAdManager.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Trace.h"
#include "platform/net/ServiceIds.h"
#include "platform/net/WebRequests.h"

namespace hideout {

// Defined here with their reset, so that every user of them links it.
std::vector<std::string> VelaConfigLoader::AdIdsComparer::localIds;
Event<> VelaConfigLoader::OnJsonLoaded;
bool VelaConfigLoader::IdsMatched = false;
bool VelaConfigLoader::isJsonLoaded = false;

namespace {

using Json = nlohmann::json;
using Data = VelaConfigLoader::AdIdsData;
using Refusal = VelaConfigLoader::Refusal;

// Initialising this constant registers the reset during static initialisation, before any loader
// object has to exist.
const bool registered = StaticReset::Register([] { VelaConfigLoader::ResetStatics(); });

bool AnyText(std::string_view) { return true; }

// Digits 1 to 3 with commas or spaces between them.
bool IsOrder(std::string_view text) {
    // Separators alone must not pass: "3,1" is accepted, while ", ," leaves this false and is
    // refused. Repeated digits such as "1,1" are accepted.
    bool digit = false;
    for (char c : text) {
        if (c >= '1' && c <= '3')
            digit = true;
        else if (c != ',' && c != ' ')
            return false;
    }
    return digit;
}

bool IsBannerProvider(std::string_view text) { return VelaAds::ParseBannerProvider(text).has_value(); }
// The comparison is on exact text. A JSON number 50 becomes "50" and passes, but 50.0 becomes
// "50.0" and is refused.
bool IsPercentage(std::string_view text) { return text == "100" || text == "50" || text == "55"; }

// A decimal number of seconds, read the same whatever the device's number format: finite, not
// negative, within a float's range.
std::optional<float> Seconds(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    // The whole text must be consumed, so "30s" fails on its tail and "1e3" fails because the
    // fixed format stops at the "e". from_chars also reads "inf" and "nan" without an error, which
    // is why finiteness is tested separately. The upper bound keeps the narrowing to float below
    // in range.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < 0 || v > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(v);
}
bool IsSeconds(std::string_view text) { return Seconds(text).has_value(); }

// Reads a whole non-negative int or gives nothing. "2147483648" fails with a range error, "3.5"
// stops at the point, and "-1" parses but is turned down by the sign test.
std::optional<int> Count(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < 0) return std::nullopt;
    return v;
}
bool IsCount(std::string_view text) { return Count(text).has_value(); }

// One member of the document: its name, its field, its form.
struct Member {
    const char* name;
    // A pointer to the field lets one loop read, check and clear members of an entry without
    // naming them. A new setting needs a row here and also its own line in ApplyRuntimeConfig,
    // which does not write values through the table.
    std::optional<std::string> Data::*field;
    bool (*check)(std::string_view);
    const char* why; // the refusal when the form does not hold
};

constexpr const char* kAdmobUnit = "not an AdMob ad-unit id";
constexpr const char* kAppLovinUnit = "not an AppLovin ad-unit id (16 hexadecimal digits)";

// In the order of ApplyRuntimeConfig.
constexpr Member kMembers[] = {
    {"AdmobInterstitialId", &Data::AdmobInterstitialId, ServiceIds::IsAdmobAdUnitId, kAdmobUnit},
    {"AdmobBannerId", &Data::AdmobBannerId, ServiceIds::IsAdmobAdUnitId, kAdmobUnit},
    {"AdmobBanner2Id", &Data::AdmobBanner2Id, ServiceIds::IsAdmobAdUnitId, kAdmobUnit},
    {"AdmobNativeBannerId", &Data::AdmobNativeBannerId, ServiceIds::IsAdmobAdUnitId, kAdmobUnit},
    {"AppLovinInterstitialId", &Data::AppLovinInterstitialId, ServiceIds::IsAppLovinAdUnitId, kAppLovinUnit},
    {"AppLovinBannerId", &Data::AppLovinBannerId, ServiceIds::IsAppLovinAdUnitId, kAppLovinUnit},
    {"AppLovinBanner2Id", &Data::AppLovinBanner2Id, ServiceIds::IsAppLovinAdUnitId, kAppLovinUnit},
    {"AppLovinNativeBannerId", &Data::AppLovinNativeBannerId, ServiceIds::IsAppLovinAdUnitId, kAppLovinUnit},
    {"IronSourceAppKey", &Data::LevelPlayAppkey, ServiceIds::IsLevelPlayAppKey,
     "not a LevelPlay application key (9 hexadecimal digits)"},
    {"TenjinSdkId", &Data::TenjinSdkId, ServiceIds::IsTenjinSdkKey, "not a Tenjin SDK key (32 upper-case letters and digits)"},
    {"StoreID", &Data::StoreID, ServiceIds::IsStoreDeveloperId, "not a decimal developer number"},
    {"ad_provider", &Data::ad_provider, IsOrder, "not a network order (digits 1 to 3)"},
    {"ad_provider_Banner", &Data::ad_provider_Banner, IsBannerProvider, "not \"admob\", \"max\" or \"applovin\""},
    {"ad_provider_Native", &Data::ad_provider_Native, IsBannerProvider, "not \"admob\", \"max\" or \"applovin\""},
    {"Disable_Inhouse_Ads", &Data::DisableInhouse, AnyText, ""},
    {"Disable_Ads", &Data::DisableAds, AnyText, ""},
    {"Disable_IAP", &Data::DisableIAP, AnyText, ""},
    {"Disable_Applovin", &Data::DisableApplovin, AnyText, ""},
    {"Ads_Percentage", &Data::AdsPercentage, IsPercentage, "not \"100\", \"50\" or \"55\""},
    {"TimeInSec", &Data::TimeInSec, IsSeconds, "not a decimal number of seconds (finite, not negative)"},
    {"CoolDownTime", &Data::CoolDownTime, IsSeconds, "not a decimal number of seconds (finite, not negative)"},
    {"ad_miss_count", &Data::ad_miss_count, IsCount, "not a whole number from 0 to 2147483647"},
};

// Null becomes the text "null", so such a member counts as present and goes on to its form check:
// TimeInSec set to null is refused, not treated as missing.
std::optional<std::string> AsText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_structured()) return std::nullopt;
    return value.dump(); // a number, true, false or null as written
}

// A missing value leaves the target as it was, which is how a refused identifier keeps its
// built-in value.
void Apply(std::string& target, const std::optional<std::string>& value) {
    if (value) target = *value;
}

// Returns a reference, not a copy: the shared static text stays valid after the call, but a
// present value is valid just as long as the entry it came from.
const std::string& Or(const std::optional<std::string>& value) {
    static const std::string empty;
    return value ? *value : empty;
}

} // namespace

// Walks the table instead of the document, so members the table does not list are ignored and
// refusals come out in table order. A node that is not an object gives an entry with everything
// missing. Forms are not checked here; ParseDocument does that afterwards.
Data VelaConfigLoader::AdIdsParser::Parse(const Json& node, std::vector<Refusal>* notText) {
    Data data;
    if (!node.is_object()) return data;
    for (const Member& m : kMembers) {
        const auto it = node.find(m.name);
        if (it == node.end()) continue;
        data.*m.field = AsText(*it);
        if (!(data.*m.field) && notText) notText->push_back({m.name, "not a text, number or word"});
    }
    return data;
}

bool VelaConfigLoader::AdIdsComparer::Compare(const Data& data) {
    const std::optional<std::string> Data::*ids[] = {
        &Data::AdmobInterstitialId, &Data::AdmobBannerId,          &Data::AdmobBanner2Id,
        &Data::AdmobNativeBannerId, &Data::AppLovinInterstitialId, &Data::AppLovinBannerId,
        &Data::AppLovinBanner2Id,   &Data::AppLovinNativeBannerId, &Data::LevelPlayAppkey};
    for (auto id : ids) {
        const std::string& value = Or(data.*id);
        // Missing or empty identifiers cannot cause a mismatch, so an entry without identifiers
        // compares as true even when localIds is empty.
        if (value.empty()) continue;
        // Membership is tested across the whole list, not slot by slot: a banner identifier equal
        // to the local interstitial one still counts as found.
        if (std::find(localIds.begin(), localIds.end(), value) == localIds.end()) return false;
    }
    return true;
}

VelaConfigLoader::ParsedConfig VelaConfigLoader::ParseDocument(std::string_view text, std::string_view platformKey) {
    ParsedConfig result;
    // The false argument turns exceptions off: malformed text yields a discarded value, which has
    // to be tested before anything else is asked of it.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (!doc.is_object()) {
        result.error = "not a JSON object at the top";
        return result;
    }
    // The document is readable from here on, so the default of Unreadable no longer fits, and the
    // early return below reports that there is nothing to apply.
    result.outcome = ParsedConfig::Outcome::NoEntry;
    const auto platform = doc.find(platformKey);
    // The array and emptiness tests must come before front(), which is undefined on an empty
    // array.
    if (platform == doc.end() || !platform->is_array() || platform->empty()) return result;
    result.outcome = ParsedConfig::Outcome::Entry;
    const Json& first = platform->front();
    if (!first.is_object()) {
        result.outcome = ParsedConfig::Outcome::NoEntry;
        // The refusal names the element, for example "Android[0]", and travels with NoEntry so
        // that the trace can still show why nothing was applied.
        result.refused.push_back({std::string(platformKey) + "[0]", "not an object"});
        return result;
    }
    Data& data = result.entry;
    data = AdIdsParser::Parse(first, &result.refused);
    for (const Member& m : kMembers) {
        // A reference, so the reset below removes the refused value from the result itself. A
        // member already refused by Parse is missing by now and is not reported twice.
        auto& value = data.*m.field;
        if (value && !m.check(*value)) {
            result.refused.push_back({m.name, m.why});
            value.reset();
        }
    }
    // The timer takes its period and cooldown together or not at all.
    if (data.TimeInSec.has_value() != data.CoolDownTime.has_value()) {
        // Exactly one of the two is left at this point. With TimeInSec "30" and CoolDownTime
        // "abc", the loop above has refused CoolDownTime, so TimeInSec is now refused as well and
        // the entry carries neither. When both are missing, nothing is reported.
        const bool time = data.TimeInSec.has_value();
        result.refused.push_back({time ? "TimeInSec" : "CoolDownTime",
                                  time ? "not applied without a valid CoolDownTime" : "not applied without a valid TimeInSec"});
        data.TimeInSec.reset();
        data.CoolDownTime.reset();
    }
    return result;
}

void VelaConfigLoader::SetIsJsonLoaded(bool value) {
    if (!value || isJsonLoaded) return; // a one-way latch
    // The flag is set before the event is raised, so a handler that asks IsJsonLoaded sees true,
    // and one that calls this method again returns at once.
    isJsonLoaded = true;
    OnJsonLoaded.Raise();
}

void VelaConfigLoader::ApplyLocalIdsToComparer() {
    // Copies the identifiers as they are now. It has to run before ApplyRuntimeConfig overwrites
    // them, otherwise the comparer would hold the remote values instead of the local ones.
    AdIdsComparer::SetLocalIds({AdIds::AdmobInterstitialId, AdIds::AdmobBannerId, AdIds::AdmobBanner2Id,
                                AdIds::AdmobNativeBannerId, AdIds::AppLovinInterstitialId, AdIds::AppLovinBannerId,
                                AdIds::AppLovinBanner2Id, AdIds::AppLovinNativeBannerId, AdIds::LevelPlayAppkey});
}

void VelaConfigLoader::Start() {
    // Stays first, because the link and the local identifiers are read from AdIds straight after
    // it.
    AdIds::EnsureLoaded();
    jsonUrl = AdIds::JsonLink;
    ApplyLocalIdsToComparer();
    if (jsonUrl.empty()) {
        // Without a link there is nothing to download, but the latch still has to close, or
        // components waiting for OnJsonLoaded would wait for the whole run.
        Finish(false, {}, {});
        return;
    }
    // The lambda is not a coroutine itself; it calls the member coroutine, whose frame holds this
    // object's pointer and does not depend on the lambda's capture.
    StartTask([this] { return DownloadAdConfig(); });
}

Task<void> VelaConfigLoader::DownloadAdConfig() {
    const std::string platformKey(KEY_ANDROID);
    WebRequestOptions options;
    options.connectTimeoutSeconds = connectTimeoutSeconds;
    options.totalTimeoutSeconds = totalTimeoutSeconds;
    options.maxBytes = WebRequestOptions::kJsonMaxBytes;
    const WebResponse response = co_await WebRequests::Fetch(jsonUrl, options);
    ParsedConfig parsed;
    // When the request fails, parsed keeps its default outcome and is not looked into further.
    if (response.ok) parsed = ParseDocument(response.body, platformKey);
    // Without a configuration the networks stay unstarted for the run: the document is the maker's
    // switchboard (it can switch advertisements off or change networks), so starting them on the
    // built-in order would show what the maker may have switched off; and a device that cannot
    // fetch a small document would not fill advertisements either.
    if (!response.ok || parsed.outcome == ParsedConfig::Outcome::Unreadable) {
        Log::Warning("Ad config download failed");
        Finish(false, {}, {});
        co_return;
    }
    if (parsed.outcome == ParsedConfig::Outcome::NoEntry) {
        // Nothing is applied, so the provider setters are not called on this route either; the
        // refusals still reach the trace.
        Finish(false, {}, parsed.refused);
        co_return;
    }
    runtimeData = parsed.entry;
    const std::vector<std::string> applied = ApplyRuntimeConfig(*runtimeData);
    // Comes last because it raises OnJsonLoaded: NativeLoadingManager, for one, reads
    // AdsPercentage and DisableInhouse in response and must find the new values.
    Finish(true, applied, parsed.refused);
}

// Expects an entry that ParseDocument has already checked, since most texts are passed on here
// without another look at their form. The order of the steps matters: identifiers, then providers
// and switches, then the timer and miss count, then UpdateValues.
std::vector<std::string> VelaConfigLoader::ApplyRuntimeConfig(const Data& data) {
    std::vector<std::string> applied;
    for (const Member& m : kMembers)
        if (data.*m.field) applied.emplace_back(m.name);

    // The identifiers go in before SetAdProvider, because setting the network order starts the
    // networks and they need the final identifiers by then.
    Apply(AdIds::AdmobInterstitialId, data.AdmobInterstitialId);
    Apply(AdIds::AdmobBannerId, data.AdmobBannerId);
    Apply(AdIds::AdmobBanner2Id, data.AdmobBanner2Id);
    Apply(AdIds::AdmobNativeBannerId, data.AdmobNativeBannerId);
    Apply(AdIds::AppLovinInterstitialId, data.AppLovinInterstitialId);
    Apply(AdIds::AppLovinBannerId, data.AppLovinBannerId);
    Apply(AdIds::AppLovinBanner2Id, data.AppLovinBanner2Id);
    Apply(AdIds::AppLovinNativeBannerId, data.AppLovinNativeBannerId);
    Apply(AdIds::LevelPlayAppkey, data.LevelPlayAppkey);
    Apply(AdIds::TenjinSdkId, data.TenjinSdkId);
    Apply(AdIds::StoreID, data.StoreID);

    VelaAds* ads = VelaAds::Instance();
    // Without a VelaAds instance the order and the final update are skipped, while the static
    // settings are still written. Unlike Apply, these setters are also called for a missing
    // member, with an empty text.
    if (ads) ads->SetAdProvider(Or(data.ad_provider));
    VelaAds::SetBannerProvider(Or(data.ad_provider_Banner));
    VelaAds::SetNativeProvider(Or(data.ad_provider_Native));
    VelaAds::SetInhouseAdsStatus(Or(data.DisableInhouse));
    VelaAds::SetAdsStatus(Or(data.DisableAds));
    VelaAds::SetIAPStatus(Or(data.DisableIAP));
    VelaAds::SetApplovinStatus(Or(data.DisableApplovin));
    VelaAds::SetAdsPercentage(Or(data.AdsPercentage));
    const auto time = data.TimeInSec ? Seconds(*data.TimeInSec) : std::nullopt;
    const auto coolDown = data.CoolDownTime ? Seconds(*data.CoolDownTime) : std::nullopt;
    // ParseDocument already delivers both values or neither; the test keeps that rule for an entry
    // passed in directly.
    if (time && coolDown) {
        if (TimerAdManager* timer = TimerAdManager::Instance())
            timer->getTimeFromJson(*time, *coolDown);
        else
            Log::Warning("[Vela Ads] no TimerAdManager; the timer values were not applied");
    }
    // A missing count leaves AdsMissCount unchanged instead of setting it to zero.
    if (const auto count = data.ad_miss_count ? Count(*data.ad_miss_count) : std::nullopt) VelaAds::AdsMissCount = *count;
    // Follows all the setters so that the instance works from the complete set of new values.
    if (ads) ads->UpdateValues();
    return applied;
}

void VelaConfigLoader::Finish(bool remote, const std::vector<std::string>& applied, const std::vector<Refusal>& refused) {
    // Created explicitly as an array, so a run without refusals traces an empty list and not null.
    nlohmann::ordered_json refusedJson = nlohmann::ordered_json::array();
    for (const Refusal& r : refused) refusedJson.push_back({{"member", r.member}, {"why", r.why}});
    Trace::Emit("ads_config",
                {{"source", remote ? "remote" : "built-in"}, {"applied", applied}, {"refused", std::move(refusedJson)}});
    // The trace goes out first, so the "ads_config" record precedes whatever the handlers of
    // OnJsonLoaded emit.
    SetIsJsonLoaded(true);
}

// Subscribers are dropped along with the latch, so the next run's notice does not call into
// components of the previous one.
void VelaConfigLoader::ResetStatics() {
    isJsonLoaded = false;
    OnJsonLoaded.Clear();
    IdsMatched = false;
    AdIdsComparer::localIds.clear();
}

} // namespace hideout
