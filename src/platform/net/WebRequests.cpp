/*
 * Runs HTTP GETs on the frame loop through one libcurl multi handle, with deliberate waits only in
 * Settle and WaitForActivity. Get checks the address and queues a shared state. The Input hook
 * calls Poll, where Transfer moves data and ends requests and Deliver marks them done, in a later
 * frame than the one that issued them. Completed judges an ended transfer and may start the next
 * hop of a redirect through Begin; Finish closes a request once. Refused requests take the same
 * path, so callers meet a failure just as they meet an answer.
 */
#include "platform/net/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <utility>

#include "platform/core/FileUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/net/UrlRules.h"

namespace hideout {

namespace detail {

// One request from Get to delivery, moving from active to finished to done. While a transfer is
// active libcurl holds raw pointers to this object and to errorText, so it must stay at its
// address; the shared pointer in requests_ sees to that.
struct WebRequestState {
    using Clock = std::chrono::steady_clock;

    std::string requestedUrl;
    WebRequestOptions options;
    WebResponse response;
    // Owned here: made by Begin, kept across redirects, and released by Finish or by the
    // WebRequests destructor.
    CURL* easy = nullptr;
    std::string body;
    std::string refusal; // set when the request may not be sent at all
    bool overCap = false;
    bool active = false;   // the transfer is in the multi handle
    bool finished = false; // the response is complete, waiting for its frame
    bool done = false;     // delivered
    int64_t issuedFrame = 0;
    // Both are set once in Get, so all redirects of a request share a single time limit.
    Clock::time_point start, deadline;
    char errorText[CURL_ERROR_SIZE] = {};
};

} // namespace detail

namespace {

using detail::WebRequestState;
using Clock = WebRequestState::Clock;

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<WebRequestState*>(user);
    const size_t length = size * count;
    // Written without adding the sizes, which could overflow. With a cap of 100, 80 bytes held and
    // 30 arriving, 80 > 100 - 30 stops the transfer; the first test keeps that subtraction from
    // going below zero.
    if (length > s->options.maxBytes || s->body.size() > s->options.maxBytes - length) {
        s->overCap = true;
        return 0; // stops the transfer
    }
    s->body.append(data, length);
    return length;
}

long Milliseconds(double seconds) {
    // A time already used up becomes 1 ms, because libcurl takes a timeout of 0 as no limit. The
    // cap of one day, 86400000 ms, fits even a 32-bit long.
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return static_cast<long>(std::min(seconds * 1000.0, 24.0 * 3600.0 * 1000.0));
}

std::string Seconds(double s) {
    // to_string gives six decimals: 2.5 comes as "2.500000" and is cut to "2.5". For 30 the zeros
    // are cut back to the point, which goes next, leaving "30" with its own zero.
    std::string text = std::to_string(s);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Why a new address (the first or a redirect's) may not be fetched; empty when it may.
std::string Check(const std::string& url) {
    if (std::string why = UrlRules::Refusal(url); !why.empty()) return "refused: " + why;
    const auto parsed = UrlRules::Parse(url);
    // Such a host is answered here as a failure, with no name lookup and no transfer.
    if (parsed && UrlRules::IsReservedInvalidHost(parsed->host)) return "the host does not resolve (reserved .invalid domain)";
    return {};
}

// Static because WebRequest::response() returns a reference, which must outlive the call.
const WebResponse& NotDone() {
    static const WebResponse response{false, 0, {}, "not done yet", 0, 0, 0};
    return response;
}

} // namespace

bool WebRequest::isDone() const { return state_ && state_->done; }

const WebResponse& WebRequest::response() const { return isDone() ? state_->response : NotDone(); }

WebRequests::WebRequests(Engine& engine) : engine_(engine) {
    static std::once_flag once;
    // libcurl's global setup is done once per process, however many WebRequests objects are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Poll(); }, -500);
}

WebRequests::~WebRequests() {
    // The hook goes first, since it captures this. After that each easy handle has to leave the
    // multi handle before it is cleaned up, and the multi handle goes last. Requests still open
    // are not marked done.
    engine_.RemoveHook(hook_);
    for (auto& s : requests_) {
        if (!s->easy) continue;
        if (s->active) curl_multi_remove_handle(Multi(multi_), s->easy);
        curl_easy_cleanup(s->easy);
        s->easy = nullptr;
    }
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

WebRequest WebRequests::Get(std::string url, const WebRequestOptions& options) {
    auto s = std::make_shared<WebRequestState>();
    s->requestedUrl = std::move(url);
    s->options = options;
    s->issuedFrame = Time::frameCount();
    s->start = Clock::now();
    // A total limit that is zero, negative or not finite falls back to the default, so a deadline
    // is set in all cases.
    const double total = std::isfinite(s->options.totalTimeoutSeconds) && s->options.totalTimeoutSeconds > 0
                             ? s->options.totalTimeoutSeconds
                             : WebRequestOptions{}.totalTimeoutSeconds;
    s->deadline = s->start + std::chrono::microseconds(static_cast<int64_t>(total * 1e6));
    s->refusal = Check(s->requestedUrl);
    // A refused request is queued as well. It gets no transfer, and the next Transfer finishes it
    // with the reason.
    requests_.push_back(s);
    if (s->refusal.empty()) Begin(*s, s->requestedUrl);
    return WebRequest(s);
}

Task<WebResponse> WebRequests::Fetch(std::string url, WebRequestOptions options) {
    // This handle shares the state, so the response is still there after Deliver has dropped the
    // request from its list.
    const WebRequest request = Current().Get(std::move(url), options);
    // A named awaiter: the compiler mishandles captures held by a temporary one.
    WaitUntil done([request] { return request.isDone(); });
    co_await done;
    WebResponse response = request.response();
    co_return response;
}

// Starts the first transfer or the next hop of a redirect. Failure shows as active staying false
// with the reason in refusal: after Get the next Transfer picks that up, while Completed tests for
// it at once.
void WebRequests::Begin(WebRequestState& s, const std::string& url) {
    if (!s.easy) s.easy = curl_easy_init();
    if (!s.easy) {
        s.refusal = "cannot start a transfer";
        return;
    }
    CURL* e = s.easy;
    // The handle is reused for redirects, and reset clears the options of the hop before, so all
    // of them must be set again below.
    curl_easy_reset(e);
    // What is left of the shared limit: with 10 s in total and 4 s spent on earlier hops, this one
    // gets 6000 ms.
    const double left = std::chrono::duration<double>(s.deadline - Clock::now()).count();
    const double connect = std::isfinite(s.options.connectTimeoutSeconds) && s.options.connectTimeoutSeconds > 0
                               ? s.options.connectTimeoutSeconds
                               : WebRequestOptions{}.connectTimeoutSeconds;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // each redirect is checked here before it is followed
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Loopback is reached directly even when the environment sets a proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(Milliseconds(connect), Milliseconds(left)));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(left));
    // Stops early when the server announces too large a size; OnBody enforces the cap when no size
    // is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.options.maxBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // the cap counts the decoded body
    curl_easy_setopt(e, CURLOPT_USERAGENT, "hideout/0.1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
    // Lets Transfer find the state again from the finished easy handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorText);
    s.errorText[0] = '\0';
    // Drops what the redirect's own page sent, so that neither the body nor its size mixes with
    // the final answer.
    s.body.clear();
    s.overCap = false;
    if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
        s.refusal = "cannot start a transfer";
        return;
    }
    s.active = true;
}

void WebRequests::Finish(const std::shared_ptr<WebRequestState>& s, std::string error) {
    // The first outcome stands; a later call, for instance from the deadline check, changes
    // nothing.
    if (s->finished) return;
    WebResponse& r = s->response;
    if (s->easy) {
        long status = 0;
        // The status must be read before the cleanup below destroys the handle. It stays 0 when no
        // answer came.
        curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        if (s->active) curl_multi_remove_handle(Multi(multi_), s->easy);
        curl_easy_cleanup(s->easy);
        s->easy = nullptr;
    }
    s->active = false;
    // Counted before the body is moved out. With saveTo the response carries this size but no
    // body.
    r.bytes = s->body.size();
    r.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - s->start).count();
    r.ok = error.empty();
    r.error = std::move(error);
    if (r.ok && !s->options.saveTo) r.body = std::move(s->body);
    s->body.clear();
    s->body.shrink_to_fit();
    s->finished = true;
}

void WebRequests::Completed(const std::shared_ptr<WebRequestState>& s, int curlCode) {
    // Taken out of the multi handle but not destroyed: the handle is still asked for the status
    // and the redirect target, and Begin may use it again.
    curl_multi_remove_handle(Multi(multi_), s->easy);
    s->active = false;
    const std::string cap = std::to_string(s->options.maxBytes);
    // Comes before the general error test, because a transfer stopped by OnBody ends as a write
    // error that would hide the real cause.
    if (s->overCap || curlCode == CURLE_FILESIZE_EXCEEDED) return Finish(s, "the body is larger than " + cap + " bytes");
    if (curlCode == CURLE_OPERATION_TIMEDOUT) return Finish(s, std::string("time limit: ") + s->errorText);
    if (curlCode != CURLE_OK)
        return Finish(s, s->errorText[0] ? s->errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    long status = 0;
    curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        // With following turned off, libcurl gives here the absolute address it would have gone
        // to, so a relative location is already resolved. A 304 has none and ends as an error.
        curl_easy_getinfo(s->easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) return Finish(s, "a redirect without a location");
        if (s->response.redirects >= WebRequestOptions::kMaxRedirects)
            return Finish(s, "more than " + std::to_string(WebRequestOptions::kMaxRedirects) + " redirects");
        // The text belongs to the easy handle, which Begin resets, so it is copied first.
        const std::string next(location);
        // Each hop passes the same rules as the first address, so a redirect cannot lead from
        // https to plain http on an outside host.
        if (std::string why = Check(next); !why.empty()) return Finish(s, "redirect " + why);
        ++s->response.redirects;
        Begin(*s, next);
        if (!s->active) Finish(s, s->refusal);
        return;
    }
    if (status < 200 || status > 299) return Finish(s, "HTTP status " + std::to_string(status));
    if (s->options.saveTo) {
        // Checked before anything is written, so a download that fails leaves an existing file at
        // saveTo untouched.
        if (s->options.check && !s->options.check(s->body)) return Finish(s, "the download failed its check");
        if (!FileUtil::WriteFileAtomic(*s->options.saveTo, s->body)) return Finish(s, "cannot write the download");
    }
    Finish(s, {});
}

void WebRequests::Poll() {
    // Transfer goes first so that a request ending in this frame can be delivered in the same
    // Poll, if it was issued in an earlier one.
    Transfer();
    Deliver();
}

// Blocks until all queued requests are finished but does not mark them done; that is left to
// Deliver in a later Poll.
void WebRequests::Settle() {
    auto unfinished = [this] {
        return std::any_of(requests_.begin(), requests_.end(), [](const auto& s) { return !s->finished; });
    };
    Transfer();
    while (unfinished()) {
        WaitForActivity(10);
        Transfer(); // ends at the latest at each request's time limit
    }
}

void WebRequests::Transfer() {
    // Ends requests that were refused or could not start. The loops here run over copies of the
    // list because options.check is the caller's code and might call Get, which appends to
    // requests_.
    for (const auto& s : std::vector(requests_))
        if (!s->finished && !s->active) Finish(s, s->refusal.empty() ? "cannot start a transfer" : s->refusal);

    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    // The results are gathered before any is handled: Completed removes handles from the multi
    // handle, and that makes libcurl's messages invalid.
    std::vector<std::pair<WebRequestState*, CURLcode>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* state = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &state);
        ended.emplace_back(static_cast<WebRequestState*>(state), msg->data.result);
    }
    for (auto [state, code] : ended) {
        for (const auto& s : std::vector(requests_))
            if (s.get() == state && s->active) Completed(s, code);
    }

    // The time limit holds even when the library would let a transfer hang on.
    const auto now = Clock::now();
    for (const auto& s : std::vector(requests_))
        if (!s->finished && now > s->deadline + std::chrono::milliseconds(100))
            Finish(s, "time limit: the request took longer than " + Seconds(s->options.totalTimeoutSeconds) + " s");
}

void WebRequests::Deliver() {
    const int64_t frame = Time::frameCount();
    std::vector<std::shared_ptr<WebRequestState>> delivered;
    std::erase_if(requests_, [&](const std::shared_ptr<WebRequestState>& s) {
        // A request issued in frame 7 is delivered in frame 8 at the earliest, even when it was
        // refused at once, so a caller does not see it done within the frame that issued it.
        if (!s->finished || s->issuedFrame >= frame) return false;
        delivered.push_back(s);
        return true;
    });
    for (const auto& s : delivered) {
        s->done = true;
        const WebResponse& r = s->response;
        const auto url = UrlRules::Parse(s->requestedUrl);
        // Host and path come from the address first asked for, not from a redirect's. The query is
        // left out of the trace, and an address that cannot be parsed gives empty texts.
        nlohmann::ordered_json fields = {{"host", url ? url->host : ""},
                                         {"path", url ? url->path : ""},
                                         {"status", r.status},
                                         {"bytes", r.bytes},
                                         {"ms", std::lround(r.milliseconds)}};
        if (!r.ok) fields["error"] = r.error;
        Trace::Emit("web_request", fields);
    }
}

void WebRequests::WaitForActivity(int milliseconds) {
    // Returns early when a socket has something to do. Unlike curl_multi_wait, this call also
    // sleeps when there are no transfers, so a waiting loop does not spin; a negative time is
    // raised to 0.
    curl_multi_poll(Multi(multi_), nullptr, 0, std::max(0, milliseconds), nullptr);
}

} // namespace hideout
