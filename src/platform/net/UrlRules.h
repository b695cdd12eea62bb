#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hideout {

// An absolute web address taken apart. Host is lower-case; an IPv6 host keeps its brackets.
struct Url {
    std::string scheme;
    std::string host;
    std::string path; // "/" at least
    std::string query;
    int port = 0; // 0 when the address gives none
};

// What may be fetched: https anywhere, plain http only to loopback (127.0.0.1, ::1, localhost);
// every other scheme, an address with a user name or password, and anything that is not one
// well-formed absolute address are refused before anything is sent.
class UrlRules {
public:
    // The address taken apart; nullopt when it is not a well-formed absolute http or https address.
    static std::optional<Url> Parse(std::string_view text);
    // Why the address may not be fetched; empty when it may.
    static std::string Refusal(std::string_view text);
    // Why the address may not be opened as a link; empty when it may: https, or the stores' own
    // "market://" and "amzn://" schemes, with no spaces, control characters, characters that
    // belong in no address, or user names.
    static std::string LinkRefusal(std::string_view text);
    // A query value percent-encoded: only letters, digits and "-._~" stay as they are.
    static std::string EncodeQueryValue(std::string_view value);
    static bool IsLoopbackHost(std::string_view host);
    // Hosts under the reserved domain ".invalid" never resolve (the shipped settings use them).
    static bool IsReservedInvalidHost(std::string_view host);
};

} // namespace hideout
