// The region check's two answers: the IP-echo body through GetRegion::ParseAddress and the
// geolocation JSON through GetRegion::ParseAnswer. An accepted address is a literal IPv4 or IPv6
// address that stays one path segment of the geolocation request; an accepted country code is
// exactly two ASCII letters.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "analytics/GetRegion.h"
#include "platform/core/Log.h"
#include "platform/net/UrlRules.h"

namespace {

using hideout::GetRegion;

void Expect(bool holds) {
    if (!holds) std::abort();
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAddressChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.' || c == ':';
}

void CheckAddress(std::string_view body) {
    const auto ip = GetRegion::ParseAddress(body);
    if (!ip) return;
    Expect(!ip->empty() && ip->size() <= 45);
    for (char c : *ip) Expect(IsAddressChar(c));
    Expect(body.find(*ip) != std::string_view::npos);
    unsigned char buffer[16];
    const bool v4 = inet_pton(AF_INET, ip->c_str(), buffer) == 1;
    Expect(v4 || inet_pton(AF_INET6, ip->c_str(), buffer) == 1);
    if (v4) {
        char back[INET_ADDRSTRLEN];
        Expect(inet_ntop(AF_INET, buffer, back, sizeof back) && *ip == back);
    }
    // The address is the last path segment of the request, nothing more.
    const std::string url = GetRegion::GeolocationUrl("https://geo.example.com/json/", *ip);
    const auto parsed = hideout::UrlRules::Parse(url);
    Expect(parsed && parsed->host == "geo.example.com" && parsed->path == "/json/" + *ip);
}

void CheckAnswer(std::string_view body) {
    const auto data = GetRegion::ParseAnswer(body);
    const auto doc = nlohmann::json::parse(body, nullptr, false);
    Expect(data.has_value() == (!doc.is_discarded() && doc.is_object()));
    if (!data) return;
    const std::string& code = data->country_code;
    Expect(code.empty() || (code.size() == 2 && IsAsciiLetter(code[0]) && IsAsciiLetter(code[1])));
    const auto it = doc.find("country_code");
    if (!code.empty()) Expect(it != doc.end() && it->is_string() && it->get<std::string>() == code);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hideout::Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckAddress(text);
    CheckAnswer(text);
    return 0;
}
