/*
 * Looks up the device's public address, then the country of that address, and stores the result as
 * region flags in PlayerPrefs. Start launches one coroutine that makes the two requests in
 * sequence, since the second needs the address from the first. The static helpers build the
 * request addresses and check the answers. Every exit of the coroutine sets done_, whether the
 * lookup succeeded or not.
 */
#include "analytics/GetRegion.h"

#include <arpa/inet.h>

#include <nlohmann/json.hpp>

#include "ads/config/VelaAds.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Trace.h"
#include "platform/net/ServiceSettings.h"
#include "platform/net/WebRequests.h"

namespace hideout {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void TraceRegion(const std::string& country, const char* rule) { Trace::Emit("region", {{"country", country}, {"rule", rule}}); }

} // namespace

std::optional<std::string> GetRegion::ParseAddress(std::string_view body) {
    while (!body.empty() && IsSpace(body.front())) body.remove_prefix(1);
    while (!body.empty() && IsSpace(body.back())) body.remove_suffix(1);
    // 45 characters is the longest text form of an IPv6 address, the one ending in a dotted IPv4
    // part; anything longer is turned away before it is copied.
    if (body.empty() || body.size() > 45) return std::nullopt;
    // inet_pton reads up to a NUL: text after one would pass unchecked.
    if (body.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string text(body);
    // Sixteen bytes hold an IPv6 address, and IPv4 needs four of them. The parsed bytes are
    // discarded; only the success of the parse counts.
    unsigned char buffer[16];
    if (inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1) return text;
    return std::nullopt;
}

std::optional<GetRegion::IpApiData> GetRegion::ParseAnswer(std::string_view body) {
    // With exceptions switched off, malformed text yields a discarded value instead of a throw.
    const auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    IpApiData data;
    const auto it = doc.find("country_code");
    if (it != doc.end() && it->is_string()) {
        const std::string& code = it->get_ref<const std::string&>();
        // Any other code leaves the field empty but still returns data, so the caller can tell an
        // unknown country from an unreadable answer.
        if (code.size() == 2 && IsLetter(code[0]) && IsLetter(code[1])) data.country_code = code;
    }
    return data;
}

std::string GetRegion::EchoUrl(std::string_view service) {
    std::string url(service);
    // An address that already carries a query, such as one ending in "?key=1", is extended with
    // "&" so that its own parameters survive.
    url += url.find('?') == std::string::npos ? "?format=text" : "&format=text";
    return url;
}

std::string GetRegion::GeolocationUrl(std::string_view service, std::string_view ip) {
    std::string url(service);
    if (url.empty() || url.back() != '/') url.push_back('/');
    url += ip;
    return url;
}

void GetRegion::Start() {
    StartTask([this] { return CheckChinaOrSAR(); });
}

// Shared ending for the failures that reset IsChina. It is a plain function, so the coroutine must
// still co_return after calling it.
void GetRegion::Failed(const char* prefix, const std::string& error) {
    Log::Error(prefix + error);
    PlayerPrefs::SetInt(VelaAds::Keys::IsChina, 0);
    PlayerPrefs::Save();
    TraceRegion("", "unknown");
    done_ = true;
}

Task<void> GetRegion::CheckChinaOrSAR() {
    const ServiceSettings& settings = ServiceSettings::Current();
    // Copied into the coroutine's frame, so both strings keep their values across the waits below.
    const std::string echoService = settings.ipEchoUrl;
    const std::string geoService = settings.geolocationUrl;
    WebRequestOptions options;
    // The same limits apply to each request separately: with the defaults the two together may
    // take up to 40 seconds.
    options.connectTimeoutSeconds = connectTimeoutSeconds;
    options.totalTimeoutSeconds = totalTimeoutSeconds;
    options.maxBytes = WebRequestOptions::kJsonMaxBytes;

    if (echoService.empty()) {
        Failed("IP lookup failed: ", "no IP-echo service configured");
        co_return;
    }
    const WebResponse echo = co_await WebRequests::Fetch(EchoUrl(echoService), options);
    if (!echo.ok) {
        Failed("IP lookup failed: ", echo.error);
        co_return;
    }
    // Only a literal address goes on into the next request's path, so an error page or other stray
    // text from the echo service ends the lookup here.
    const std::optional<std::string> ip = ParseAddress(echo.body);
    if (!ip) {
        Failed("IP lookup failed: ", "the answer is not an IP address");
        co_return;
    }
    if (geoService.empty()) {
        Failed("Region lookup failed: ", "no geolocation service configured");
        co_return;
    }
    const WebResponse geo = co_await WebRequests::Fetch(GeolocationUrl(geoService, *ip), options);
    if (!geo.ok) {
        Failed("Region lookup failed: ", geo.error);
        co_return;
    }
    const std::optional<IpApiData> data = ParseAnswer(geo.body);
    if (!data) {
        // An answer that is not JSON ends the check without writing either key.
        Log::Error("Region lookup failed: the answer is not valid JSON");
        TraceRegion("", "unknown");
        done_ = true;
        co_return;
    }
    // "HK" stores IsChina 1 and IsRussia 0; an empty code stores 0 for both and is traced as
    // "other", not "unknown".
    const std::string& code = data->country_code;
    const bool china = code == "CN" || code == "HK" || code == "MO";
    const bool russia = code == "RU";
    PlayerPrefs::SetInt(VelaAds::Keys::IsChina, china ? 1 : 0);
    PlayerPrefs::SetInt(VelaAds::Keys::IsRussia, russia ? 1 : 0);
    PlayerPrefs::Save();
    if (china)
        Log::Info("<color=yellow><b>CHINA REGION DETECTED: True</b></color>");
    else if (russia)
        Log::Info("<color=yellow><b>RUSSIA REGION DETECTED: True</b></color>");
    else
        Log::Info("<color=yellow><b>WORLD WIDE REGION DETECTED: TRUE</b></color>");
    TraceRegion(code, china ? "china" : russia ? "russia" : "other");
    done_ = true;
}

} // namespace hideout
