// The web-address rules as the game uses them on addresses from settings files, configuration
// documents and promotion catalogues: fetch check, link check and query encoding, each with the
// promise it makes checked on what it returns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Ascii.h"
#include "platform/core/Log.h"
#include "platform/net/UrlRules.h"

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1; // lower-case digits are not what the encoder writes
}

bool HasUnsafeCharacters(std::string_view text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '\\') return true;
    return false;
}

void CheckFetch(std::string_view text) {
    using hideout::UrlRules;
    const auto url = UrlRules::Parse(text);
    const std::string refusal = UrlRules::Refusal(text);
    if (!url && refusal.empty()) std::abort(); // accepted without being a well-formed address
    if (!url) return;
    // Taken apart: http or https, named at the start of the text, with a host and a port in range.
    if (url->scheme != "http" && url->scheme != "https") std::abort();
    if (hideout::AsciiLower(text.substr(0, url->scheme.size() + 3)) != url->scheme + "://") std::abort();
    if (url->host.empty() || url->path.empty() || url->port < 0 || url->port > 65535) std::abort();
    if (hideout::AsciiLower(url->host) != url->host) std::abort();
    if (HasUnsafeCharacters(text)) std::abort();
    if (!refusal.empty()) {
        // The only refusal of a well-formed address: plain http away from loopback.
        if (url->scheme != "http" || UrlRules::IsLoopbackHost(url->host)) std::abort();
        return;
    }
    if (url->scheme == "http" && !UrlRules::IsLoopbackHost(url->host)) std::abort();
    // The host that is checked must be the one a request goes to: no user name or password.
    if (url->host.find('@') != std::string::npos) std::abort();
    UrlRules::IsReservedInvalidHost(url->host);
}

void CheckLink(std::string_view text) {
    using hideout::UrlRules;
    if (!UrlRules::LinkRefusal(text).empty()) return;
    if (text.empty() || text.size() > 4096 || HasUnsafeCharacters(text)) std::abort();
    const std::string head = hideout::AsciiLower(text.substr(0, 9));
    const bool store = head.rfind("market://", 0) == 0 || head.rfind("amzn://", 0) == 0;
    if (head.rfind("https://", 0) != 0 && !store) std::abort();
    if (!store && !UrlRules::Parse(text)) std::abort();
    // A store address names no user and holds only ASCII.
    if (store)
        for (unsigned char c : text)
            if (c == '@' || c >= 0x80) std::abort();
}

void CheckEncode(std::string_view value) {
    const std::string out = hideout::UrlRules::EncodeQueryValue(value);
    // Only unreserved characters and %XX, which decode back to the value.
    std::string back;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsUnreserved(c)) {
            back += static_cast<char>(c);
            continue;
        }
        if (c != '%' || i + 2 >= out.size()) std::abort();
        const int hi = HexValue(out[i + 1]), lo = HexValue(out[i + 2]);
        if (hi < 0 || lo < 0) std::abort();
        const unsigned char decoded = static_cast<unsigned char>(hi * 16 + lo);
        if (IsUnreserved(decoded)) std::abort(); // an unreserved character is never encoded
        back += static_cast<char>(decoded);
        i += 2;
    }
    if (back != value) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFetch(text);
    CheckLink(text);
    CheckEncode(text);
    UrlRules::IsLoopbackHost(text);
    UrlRules::IsReservedInvalidHost(text);
    return 0;
}
