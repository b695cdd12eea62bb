/*
 * Judges addresses by their text, without resolving a host. ParseParts runs cheap checks on the
 * raw text before UrlParser::Split sees it, then normalises the pieces into a Url. Parse returns
 * that result and accepts plain http to any host; Refusal narrows http to loopback. LinkRefusal is
 * a separate rule set for addresses to open: it answers store schemes itself and passes only https
 * on to ParseParts.
 */
#include "platform/net/UrlRules.h"

#include <charconv>

#include "platform/core/Ascii.h"
#include "platform/net/UrlParser.h"

namespace hideout {
namespace {

// The scheme before "://", lower-cased; empty when the text does not start with one.
std::string SchemeOf(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos) return {};
    for (size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alpha && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return {};
    }
    return AsciiLower(text.substr(0, colon));
}

bool HasUnsafeCharacters(std::string_view text) {
    // Read as unsigned, since a signed char would make UTF-8 bytes negative and so match the test
    // for 0x20 and below.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '\\') return true;
    return false;
}

// Characters an address never holds unencoded; a link to open must not carry them.
bool HasCharactersOutsideAddresses(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80 || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' || c == '|' || c == '^')
            return true;
    return false;
}

// The address taken apart, or why it cannot be.
std::optional<Url> ParseParts(std::string_view text, std::string* why) {
    // Takes a null `why`, as Parse passes one when it needs no reason.
    auto fail = [&](const char* reason) -> std::optional<Url> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (text.empty()) return fail("the address is empty");
    if (text.size() > 4096) return fail("the address is longer than 4096 characters");
    // This must come before Split, which hands the text on as a C string: a zero byte would end it
    // early and only the front part would be judged.
    if (HasUnsafeCharacters(text)) return fail("the address holds spaces, control characters or backslashes");
    const std::string scheme = SchemeOf(text);
    if (scheme.empty()) return fail("the address has no scheme");
    if (scheme != "https" && scheme != "http") return fail("only https (and http to loopback) may be fetched");
    if (text.substr(scheme.size(), 3) != "://") return fail("the address is not absolute");
    const auto parts = UrlParser::Split(std::string(text));
    if (!parts) return fail("the address is malformed");
    if (parts->credentials) return fail("the address carries a user name or password");
    Url url;
    url.scheme = scheme;
    url.host = AsciiLower(parts->host);
    if (url.host.empty()) return fail("the address has no host");
    url.path = parts->path.empty() ? "/" : parts->path;
    url.query = parts->query;
    // from_chars stops at the first character that is no digit, so the end pointer must be checked
    // too: "80x" would otherwise pass as 80. Port 0 is refused, which leaves 0 in Url free to mean
    // "none given".
    if (const std::string& port = parts->port; !port.empty()) {
        int p = 0;
        auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        if (ec != std::errc() || ptr != port.data() + port.size() || p <= 0 || p > 65535)
            return fail("the address has a bad port");
        url.port = p;
    }
    return url;
}

} // namespace

std::optional<Url> UrlRules::Parse(std::string_view text) { return ParseParts(text, nullptr); }

std::string UrlRules::Refusal(std::string_view text) {
    std::string why;
    const auto url = ParseParts(text, &why);
    if (!url) return why;
    if (url->scheme == "http" && !IsLoopbackHost(url->host)) return "plain http is allowed only to loopback";
    return {};
}

// The first checks repeat those of ParseParts because store addresses return before reaching it.
std::string UrlRules::LinkRefusal(std::string_view text) {
    if (text.empty()) return "the address is empty";
    if (text.size() > 4096) return "the address is longer than 4096 characters";
    if (HasUnsafeCharacters(text)) return "the address holds spaces, control characters or backslashes";
    if (HasCharactersOutsideAddresses(text)) return "the address holds characters that belong in no address";
    const std::string scheme = SchemeOf(text);
    if (scheme == "market" || scheme == "amzn") {
        const std::string_view rest = text.substr(scheme.size());
        if (rest.substr(0, 3) != "://" || rest.size() == 3) return "the store address is malformed";
        for (unsigned char c : rest.substr(3))
            if (c == '@' || c >= 0x80) return "the store address holds characters a store address never has";
        return {};
    }
    if (scheme != "https") return "only https and store addresses may be opened";
    const std::string_view rest = text.substr(scheme.size());
    if (rest.substr(0, 3) != "://" || rest.size() == 3 || rest[3] == '/') return "the address has no host";
    std::string why;
    if (!ParseParts(text, &why)) return why;
    return {};
}

// Works byte by byte, so a UTF-8 letter becomes several escapes, and a space becomes %20 rather
// than '+': "a b&" gives "a%20b%26". The bytes are unsigned because they index kHex.
std::string UrlRules::EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                           c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

// Compares whole names only, so "localhost.example" does not match. The IPv6 form is taken with or
// without brackets.
bool UrlRules::IsLoopbackHost(std::string_view host) {
    const std::string h = AsciiLower(host);
    return h == "127.0.0.1" || h == "[::1]" || h == "::1" || h == "localhost";
}

bool UrlRules::IsReservedInvalidHost(std::string_view host) {
    std::string h = AsciiLower(host);
    // A fully qualified name may end in a dot: "a.invalid." is compared as "a.invalid". The length
    // test below asks for at least one character before ".invalid".
    if (!h.empty() && h.back() == '.') h.pop_back();
    return h == "invalid" || (h.size() > 8 && h.compare(h.size() - 8, 8, ".invalid") == 0);
}

} // namespace hideout
