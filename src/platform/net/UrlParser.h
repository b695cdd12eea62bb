#pragma once
#include <optional>
#include <string>

namespace hideout {

// An absolute address as the platform's URL parser splits it; the rules on top are UrlRules'.
struct UrlParts {
    bool credentials = false; // a user name or password is there
    std::string host;         // as written in the address (an IPv6 host keeps its brackets)
    std::string path;
    std::string query; // without the '?'
    std::string port;  // empty when the address gives none
};

// Splits an absolute address: libcurl's URL API on the desktop, the browser's URL on the web.
class UrlParser {
public:
    // nullopt when the parser does not read the text as one well-formed address.
    static std::optional<UrlParts> Split(const std::string& text);
};

} // namespace hideout
