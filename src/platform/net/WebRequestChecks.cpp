/*
 * Turns address rules, limits and results into the shared texts and trace fields of web requests.
 * An address goes through UrlRules first, and one that passes is still turned down when its host
 * is under the reserved domain.
 */
#include "platform/net/WebRequestChecks.h"

#include <cmath>

#include "platform/core/Trace.h"
#include "platform/net/UrlRules.h"

namespace hideout {
namespace {

// std::to_string writes six decimals: "2.500000" becomes "2.5" and "30.000000" becomes "30". The
// dot stops the loop, so the zero of 30 stays.
std::string Seconds(double s) {
    std::string text = std::to_string(s);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

std::string WebRequestChecks::AddressRefusal(const std::string& url) {
    if (std::string why = UrlRules::Refusal(url); !why.empty()) return "refused: " + why;
    const auto parsed = UrlRules::Parse(url);
    if (parsed && UrlRules::IsReservedInvalidHost(parsed->host)) return "the host does not resolve (reserved .invalid domain)";
    return {};
}

double WebRequestChecks::TotalSeconds(const WebRequestOptions& options) {
    const double total = options.totalTimeoutSeconds;
    // Infinity, NaN, zero and negative values fall back to the default, so a request cannot be
    // left without a limit.
    return std::isfinite(total) && total > 0 ? total : WebRequestOptions{}.totalTimeoutSeconds;
}

std::string WebRequestChecks::TimeLimitError(const WebRequestOptions& options) {
    return "time limit: the request took longer than " + Seconds(options.totalTimeoutSeconds) + " s";
}

std::string WebRequestChecks::OverCapError(const WebRequestOptions& options) {
    return "the body is larger than " + std::to_string(options.maxBytes) + " bytes";
}

void WebRequestChecks::Trace(const std::string& requestedUrl, const WebResponse& r) {
    const auto url = UrlRules::Parse(requestedUrl);
    nlohmann::ordered_json fields = {{"host", url ? url->host : ""},
                                     {"path", url ? url->path : ""},
                                     {"status", r.status},
                                     {"bytes", r.bytes},
                                     {"ms", std::lround(r.milliseconds)}};
    if (!r.ok) fields["error"] = r.error;
    // Before "::" only types and namespaces are looked up, so this names the Trace class, not this
    // method.
    Trace::Emit("web_request", fields);
}

const WebResponse& WebRequestChecks::NotDone() {
    static const WebResponse response{false, 0, {}, "not done yet", 0, 0, 0};
    return response;
}

} // namespace hideout
