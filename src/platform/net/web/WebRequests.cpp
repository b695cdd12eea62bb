// The web build's web requests: the browser's fetch is not wired in yet, so every request fails,
// on a later frame than the call and traced like any other, with the same checks of its address.
#include "platform/net/WebRequests.h"

#include <chrono>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/net/UrlRules.h"

namespace hideout {

// No transfer thread here: nothing is ever under way.
struct WebRequests::Transfers {};

namespace detail {

struct WebRequestState {
    std::string requestedUrl;
    WebResponse response;
    bool done = false;
    int64_t issuedFrame = 0;
};

} // namespace detail

namespace {

using detail::WebRequestState;

const WebResponse& NotDone() {
    static const WebResponse response{false, 0, {}, "not done yet", 0, 0, 0};
    return response;
}

std::string Refusal(const std::string& url) {
    if (std::string why = UrlRules::Refusal(url); !why.empty()) return "refused: " + why;
    const auto parsed = UrlRules::Parse(url);
    if (parsed && UrlRules::IsReservedInvalidHost(parsed->host)) return "the host does not resolve (reserved .invalid domain)";
    return "web requests are not on the web build yet";
}

} // namespace

bool WebRequest::isDone() const { return state_ && state_->done; }

const WebResponse& WebRequest::response() const { return isDone() ? state_->response : NotDone(); }

WebRequests::WebRequests(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Poll(); }, -500);
}

WebRequests::~WebRequests() { engine_.RemoveHook(hook_); }

WebRequest WebRequests::Get(std::string url, const WebRequestOptions&) {
    auto s = std::make_shared<WebRequestState>();
    s->requestedUrl = std::move(url);
    s->issuedFrame = Time::frameCount();
    s->response.error = Refusal(s->requestedUrl);
    requests_.push_back(s);
    return WebRequest(s);
}

Task<WebResponse> WebRequests::Fetch(std::string url, WebRequestOptions options) {
    const WebRequest request = Current().Get(std::move(url), options);
    WaitUntil done([request] { return request.isDone(); });
    co_await done;
    WebResponse response = request.response();
    co_return response;
}

void WebRequests::Settle() {}

void WebRequests::Poll() {
    const int64_t frame = Time::frameCount();
    std::vector<std::shared_ptr<WebRequestState>> delivered;
    std::erase_if(requests_, [&](const std::shared_ptr<WebRequestState>& s) {
        if (s->issuedFrame >= frame) return false;
        delivered.push_back(s);
        return true;
    });
    for (const auto& s : delivered) {
        s->done = true;
        const auto url = UrlRules::Parse(s->requestedUrl);
        Trace::Emit("web_request", {{"host", url ? url->host : ""},
                                    {"path", url ? url->path : ""},
                                    {"status", 0},
                                    {"bytes", 0},
                                    {"ms", 0},
                                    {"error", s->response.error}});
    }
}

void WebRequests::WaitForActivity(int) {}

} // namespace hideout
