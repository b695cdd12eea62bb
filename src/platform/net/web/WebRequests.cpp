// The web build's web requests over the browser's fetch (WebRequests.js beside this file). The
// page reads the body while its event loop runs, stopping at the cap and at the time limit; the
// answer is judged here when the engine polls: the final address by the same rules as the first,
// 2xx only, and a download checked and written atomically into the data folder (which writes it
// back to IndexedDB).
// The browser follows redirects itself, each under its own mixed-content and CORS checks, and lets
// a page see only where they ended: that address is checked here, their number is not known. It
// does not say when a connection is made either: the total time limit holds, the connect limit is
// not kept apart. A request it refuses (CORS, mixed content, no connection) fails with its reason.
#include "platform/net/WebRequests.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequestChecks.h"

extern "C" {
int hideout_fetch_start(const char* url, double totalMs, double maxBytes);
int hideout_fetch_done(int id);
int hideout_fetch_result(int id, char* out, int size);
void hideout_fetch_body(int id, char* out);
void hideout_fetch_end(int id);
}

namespace hideout {

// No transfer thread: the page's fetches run on its event loop.
struct WebRequests::Transfers {};

namespace detail {

struct WebRequestState {
    std::string requestedUrl;
    WebRequestOptions options;
    int64_t issuedFrame = 0;
    int fetch = 0;         // the page's request, 0 once taken over (or when none was started)
    bool finished = false; // the response is complete, waiting for its frame
    bool done = false;     // delivered
    WebResponse response;
};

} // namespace detail

namespace {

using detail::WebRequestState;

// What the page's request ended with; nullopt when the page has no such request.
std::optional<nlohmann::json> FetchResult(int id) {
    std::vector<char> buffer(4096);
    int needed = hideout_fetch_result(id, buffer.data(), static_cast<int>(buffer.size()));
    if (needed > static_cast<int>(buffer.size())) {
        buffer.resize(static_cast<size_t>(needed));
        needed = hideout_fetch_result(id, buffer.data(), static_cast<int>(buffer.size()));
    }
    if (needed < 0 || needed > static_cast<int>(buffer.size())) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(buffer.data(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    return j;
}

// The error of a fetch that ended, judged by the desktop's rules; empty when it succeeded. The
// body is the page's, taken over when the answer may be kept.
std::string Judge(WebRequestState& s, const nlohmann::json& result, std::string& body) {
    WebResponse& r = s.response;
    r.status = result.value("status", 0L);
    r.milliseconds = result.value("ms", 0.0);
    r.bytes = result.value("bytes", size_t{0});
    const bool redirected = result.value("redirected", false);
    r.redirects = redirected ? 1 : 0;
    if (const std::string failure = result.value("failure", ""); !failure.empty()) return failure;
    if (result.value("timedOut", false)) return WebRequestChecks::TimeLimitError(s.options);
    if (result.value("overCap", false)) return WebRequestChecks::OverCapError(s.options);
    if (redirected)
        if (std::string why = WebRequestChecks::AddressRefusal(result.value("url", "")); !why.empty()) return "redirect " + why;
    if (r.status < 200 || r.status > 299) return "HTTP status " + std::to_string(r.status);
    if (r.bytes > s.options.maxBytes) return WebRequestChecks::OverCapError(s.options);
    body.resize(r.bytes);
    if (r.bytes > 0) hideout_fetch_body(s.fetch, body.data());
    if (s.options.saveTo) {
        if (s.options.check && !s.options.check(body)) return "the download failed its check";
        if (!FileUtil::WriteFileAtomic(*s.options.saveTo, body)) return "cannot write the download";
    }
    return {};
}

// Takes over the answer of a fetch that ended.
void Complete(WebRequestState& s) {
    std::string body;
    std::string error;
    if (const auto result = FetchResult(s.fetch))
        error = Judge(s, *result, body);
    else
        error = "the page lost the request";
    hideout_fetch_end(s.fetch);
    s.fetch = 0;
    WebResponse& r = s.response;
    r.ok = error.empty();
    r.error = std::move(error);
    if (r.ok && !s.options.saveTo) r.body = std::move(body);
    s.finished = true;
}

} // namespace

bool WebRequest::isDone() const { return state_ && state_->done; }

const WebResponse& WebRequest::response() const { return isDone() ? state_->response : WebRequestChecks::NotDone(); }

WebRequests::WebRequests(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Poll(); }, -500);
}

WebRequests::~WebRequests() {
    engine_.RemoveHook(hook_);
    for (const auto& s : requests_)
        if (s->fetch) hideout_fetch_end(s->fetch);
}

WebRequest WebRequests::Get(std::string url, const WebRequestOptions& options) {
    auto s = std::make_shared<WebRequestState>();
    s->requestedUrl = std::move(url);
    s->options = options;
    s->issuedFrame = Time::frameCount();
    requests_.push_back(s);
    if (std::string refusal = WebRequestChecks::AddressRefusal(s->requestedUrl); !refusal.empty()) {
        // Nothing is sent: the refusal is the answer, on the next frame.
        s->response.error = std::move(refusal);
        s->finished = true;
        return WebRequest(s);
    }
    const double totalMs = WebRequestChecks::TotalSeconds(options) * 1000.0;
    s->fetch = hideout_fetch_start(s->requestedUrl.c_str(), std::min(totalMs, 24.0 * 3600.0 * 1000.0),
                                   static_cast<double>(options.maxBytes));
    if (!s->fetch) {
        s->response.error = "cannot start a transfer: the browser has no fetch";
        s->finished = true;
    }
    return WebRequest(s);
}

Task<WebResponse> WebRequests::Fetch(std::string url, WebRequestOptions options) {
    const WebRequest request = Current().Get(std::move(url), options);
    // A named awaiter: the compiler mishandles captures held by a temporary one.
    WaitUntil done([request] { return request.isDone(); });
    co_await done;
    WebResponse response = request.response();
    co_return response;
}

void WebRequests::Poll() {
    for (const auto& s : requests_)
        if (!s->finished && hideout_fetch_done(s->fetch)) Complete(*s);
    const int64_t frame = Time::frameCount();
    std::vector<std::shared_ptr<WebRequestState>> delivered;
    std::erase_if(requests_, [&](const std::shared_ptr<WebRequestState>& s) {
        if (!s->finished || s->issuedFrame >= frame) return false;
        delivered.push_back(s);
        return true;
    });
    for (const auto& s : delivered) {
        s->done = true;
        WebRequestChecks::Trace(s->requestedUrl, s->response);
    }
}

// The page cannot block while its fetches run: a run that waits for the network steps on only once
// settled() (the runner's --fast frames do).
void WebRequests::Settle() {}

bool WebRequests::settled() const {
    return std::all_of(requests_.begin(), requests_.end(),
                       [](const auto& s) { return s->finished || hideout_fetch_done(s->fetch); });
}

void WebRequests::WaitForActivity(int) {}

} // namespace hideout
