/*
 * Splits an address with libcurl's URL API, without touching the network. A scoped handle parses
 * the text once, and each component is then copied out of it, with an absent one read as empty, or
 * as "/" for the path.
 */
#include "platform/net/UrlParser.h"

#include <curl/curl.h>

#include <memory>

namespace hideout {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// curl_url_get allocates the text, so it is copied and then released with curl_free. A component
// the address lacks comes back as an error code, hence nullopt.
std::optional<std::string> Part(CURLU* u, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(u, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

} // namespace

std::optional<UrlParts> UrlParser::Split(const std::string& text) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    UrlParts parts;
    parts.credentials = Part(u.get(), CURLUPART_USER) || Part(u.get(), CURLUPART_PASSWORD);
    parts.host = Part(u.get(), CURLUPART_HOST).value_or("");
    parts.path = Part(u.get(), CURLUPART_PATH).value_or("/");
    parts.query = Part(u.get(), CURLUPART_QUERY).value_or("");
    parts.port = Part(u.get(), CURLUPART_PORT).value_or("");
    return parts;
}

} // namespace hideout
