// The web build splits addresses with the browser's own URL parser. It drops a port that is the
// scheme's default, which libcurl keeps.
#include "platform/net/UrlParser.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace hideout {
namespace {

// The parts as JSON into `out`; the length it needs, or -1 when the text is no address.
EM_JS(int, hideout_split_url, (const char* text, char* out, int size), {
    let url;
    try {
        url = new URL(UTF8ToString(text));
    } catch (e) {
        return -1;
    }
    const json = JSON.stringify({
        credentials: url.username !== "" || url.password !== "",
        host: url.hostname,
        path: url.pathname,
        query: url.search.length > 0 ? url.search.substring(1) : "",
        port: url.port
    });
    const needed = lengthBytesUTF8(json) + 1;
    if (needed <= size) stringToUTF8(json, out, size);
    return needed;
});

} // namespace

std::optional<UrlParts> UrlParser::Split(const std::string& text) {
    std::vector<char> buffer(text.size() * 3 + 256);
    int needed = hideout_split_url(text.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    if (needed < 0) return std::nullopt;
    if (static_cast<size_t>(needed) > buffer.size()) {
        buffer.resize(static_cast<size_t>(needed));
        needed = hideout_split_url(text.c_str(), buffer.data(), static_cast<int>(buffer.size()));
        if (needed < 0 || static_cast<size_t>(needed) > buffer.size()) return std::nullopt;
    }
    const nlohmann::json j = nlohmann::json::parse(buffer.data(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    UrlParts parts;
    parts.credentials = j.value("credentials", true);
    parts.host = j.value("host", "");
    parts.path = j.value("path", "/");
    parts.query = j.value("query", "");
    parts.port = j.value("port", "");
    return parts;
}

} // namespace hideout
