/*
 * Runs HTTP requests on one background thread and delivers their results on the main thread. Get
 * checks the address and hands a shared state to Transfers, whose thread drives libcurl, follows
 * redirects itself and fills in the response. Setting the atomic `finished` passes that response
 * back; Poll, a hook in the Input phase, later marks it `done`, which is what callers see. The
 * mutex guards the handover queue, the stop flag and the finish counter, while libcurl's transfer
 * calls stay on the thread.
 */
#include "platform/net/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/FileUtil.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequestChecks.h"

namespace hideout {

namespace detail {

// Shared by the caller's WebRequest, the service's list and the transfer thread, so it lives until
// the last of them lets go. libcurl holds raw pointers into it while a transfer runs, so it must
// not move.
struct WebRequestState {
    using Clock = std::chrono::steady_clock;

    // Set by the call, then only read.
    std::string requestedUrl;
    WebRequestOptions options;
    // Begin sets it too, on the transfer thread, when a transfer cannot start; Get reads it only
    // before handing the request over.
    std::string refusal; // set when the request may not be sent at all
    int64_t issuedFrame = 0;
    Clock::time_point start, deadline;
    // The transfer thread's.
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    bool active = false; // the transfer is in the multi handle
    int redirects = 0;
    char errorText[CURL_ERROR_SIZE] = {};
    // Written before `finished` is set, read by the main thread after it.
    WebResponse response;
    std::atomic<bool> finished{false}; // the response is complete, waiting for its frame
    // The main thread's.
    bool done = false; // delivered
};

} // namespace detail

namespace {

using detail::WebRequestState;
using Clock = WebRequestState::Clock;

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<WebRequestState*>(user);
    const size_t length = size * count;
    // Written as a subtraction so that the sum cannot overflow; the first test keeps that
    // subtraction from going below zero. With a cap of 100 and 90 bytes held, a chunk of 20 is
    // refused because 90 > 80.
    if (length > s->options.maxBytes || s->body.size() > s->options.maxBytes - length) {
        // libcurl reports the stop as a plain write error; this flag lets Completed name the real
        // cause.
        s->overCap = true;
        return 0; // stops the transfer
    }
    s->body.append(data, length);
    return length;
}

long Milliseconds(double seconds) {
    // Time already used up becomes 1 ms, because libcurl does not read 0 as "at once": a total
    // limit of 0 means no limit.
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    // One day is 86,400,000 ms, which fits a 32-bit long.
    return static_cast<long>(std::min(seconds * 1000.0, 24.0 * 3600.0 * 1000.0));
}

} // namespace

// The transfers run here, on a thread of their own; the main thread only hands requests over and
// reads the finished ones. The multi handle and every easy handle belong to the thread.
struct WebRequests::Transfers {
    std::mutex mutex;
    std::condition_variable work;     // new requests or the end, for the thread
    std::condition_variable finished; // a request finished, for the main thread
    std::vector<std::shared_ptr<WebRequestState>> incoming; // under the mutex
    bool stop = false;                                      // under the mutex
    // Only ever counts up, so a waiter can tell that something finished since it looked.
    uint64_t finishes = 0;                                  // under the mutex
    CURLM* multi = nullptr;
    std::thread thread;
    // Owns a reference to each started request, which keeps the raw pointers given to libcurl
    // valid.
    std::vector<std::shared_ptr<WebRequestState>> running; // the thread's

    Transfers() : multi(curl_multi_init()) {}
    ~Transfers() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // The thread sleeps either on `work` or inside curl_multi_poll, so both are woken. Only
        // after the join may this thread touch the handles, and the easy handles must go before
        // the multi handle.
        work.notify_all();
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        for (auto& s : running) Release(*s);
        if (multi) curl_multi_cleanup(multi);
    }

    void Add(std::shared_ptr<WebRequestState> s) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(s));
            // The thread starts with the first request. Holding the mutex here makes it wait until
            // the request is queued.
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        work.notify_all();
        curl_multi_wakeup(multi);
    }

    // With nothing running the thread sleeps on `work`; otherwise it passes straight through and
    // is paced by the poll at the end of the loop.
    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<WebRequestState>> fresh;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [this] { return stop || !incoming.empty() || !running.empty(); });
                if (stop) return;
                // Takes the whole queue so that the work below runs unlocked. Finish locks the
                // same mutex, which is not recursive, so calling it under the lock would deadlock.
                fresh.swap(incoming);
            }
            for (auto& s : fresh) {
                running.push_back(s);
                Begin(*s, s->requestedUrl);
                if (!s->active) Finish(s, s->refusal.empty() ? "cannot start a transfer" : s->refusal);
            }
            Step();
            // Returns on socket activity or a wakeup, and after 50 ms at the latest, so that Step
            // keeps checking deadlines on a silent connection.
            if (!running.empty()) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        }
    }

    void Release(WebRequestState& s) {
        if (!s.easy) return;
        // libcurl wants a handle taken out of the multi handle before it is destroyed.
        if (s.active) curl_multi_remove_handle(multi, s.easy);
        curl_easy_cleanup(s.easy);
        s.easy = nullptr;
        s.active = false;
    }

    // Starts the first transfer and each redirect's on the same easy handle. Failure shows as
    // `active` still being false, with the reason in `refusal`; the caller then has to call
    // Finish.
    void Begin(WebRequestState& s, const std::string& url) {
        if (!s.easy) s.easy = curl_easy_init();
        if (!s.easy) {
            s.refusal = "cannot start a transfer";
            return;
        }
        CURL* e = s.easy;
        curl_easy_reset(e);
        // Measured from the deadline, so redirects share one allowance: with a 30 s limit and 12 s
        // spent, the next hop gets 18 s.
        const double left = std::chrono::duration<double>(s.deadline - Clock::now()).count();
        const double connect = std::isfinite(s.options.connectTimeoutSeconds) && s.options.connectTimeoutSeconds > 0
                                   ? s.options.connectTimeoutSeconds
                                   : WebRequestOptions{}.connectTimeoutSeconds;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // each redirect is checked here before it is followed
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        // Keeps libcurl from using signals for its timeouts, which do not mix with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(Milliseconds(connect), Milliseconds(left)));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(left));
        // Ends a transfer early when the server announces too large a size; OnBody counts the
        // bytes when it does not.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.options.maxBytes));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // the cap counts the decoded body
        curl_easy_setopt(e, CURLOPT_USERAGENT, "hideout/0.1");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorText);
        s.errorText[0] = '\0';
        // Drops what a redirect response carried, so the cap and the byte count apply to the last
        // response alone.
        s.body.clear();
        s.overCap = false;
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            s.refusal = "cannot start a transfer";
            return;
        }
        s.active = true;
    }

    void Finish(const std::shared_ptr<WebRequestState>& s, std::string error) {
        // A request finishes once; a later call must not alter a response the main thread may be
        // reading.
        if (s->finished.load()) return;
        WebResponse& r = s->response;
        if (s->easy) {
            // The status has to be read before Release destroys the handle.
            long status = 0;
            curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = status;
        }
        Release(*s);
        r.bytes = s->body.size();
        r.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - s->start).count();
        r.redirects = s->redirects;
        r.ok = error.empty();
        r.error = std::move(error);
        // A saved download leaves the response body empty; `bytes`, taken above, still gives its
        // size.
        if (r.ok && !s->options.saveTo) r.body = std::move(s->body);
        s->body.clear();
        s->body.shrink_to_fit();
        // `s` must not refer to an element of `running`, which this erase would shift or destroy.
        // The callers pass elements of other vectors for that reason.
        std::erase(running, s);
        {
            // The flag is set under the mutex so that Settle cannot test it, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(mutex);
            s->finished.store(true);
            ++finishes;
        }
        finished.notify_all();
    }

    void Completed(const std::shared_ptr<WebRequestState>& s, int curlCode) {
        // The handle leaves the multi handle first, since a redirect adds the same one again in
        // Begin.
        curl_multi_remove_handle(multi, s->easy);
        s->active = false;
        // Tested before the general error, as a body stopped by OnBody also arrives with a failing
        // code.
        if (s->overCap || curlCode == CURLE_FILESIZE_EXCEEDED) return Finish(s, WebRequestChecks::OverCapError(s->options));
        if (curlCode == CURLE_OPERATION_TIMEDOUT) return Finish(s, std::string("time limit: ") + s->errorText);
        if (curlCode != CURLE_OK)
            return Finish(s, s->errorText[0] ? s->errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode)));
        long status = 0;
        curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400) {
            char* location = nullptr;
            // With following switched off, libcurl gives here the absolute address it would have
            // gone to.
            curl_easy_getinfo(s->easy, CURLINFO_REDIRECT_URL, &location);
            if (!location) return Finish(s, "a redirect without a location");
            if (s->redirects >= WebRequestOptions::kMaxRedirects)
                return Finish(s, "more than " + std::to_string(WebRequestOptions::kMaxRedirects) + " redirects");
            // Copied because the text belongs to the easy handle, which Begin resets and Finish
            // destroys.
            const std::string next(location);
            // A hop obeys the same rules as the first address: https leading to plain http
            // elsewhere ends as "redirect refused: plain http is allowed only to loopback".
            if (std::string why = WebRequestChecks::AddressRefusal(next); !why.empty()) return Finish(s, "redirect " + why);
            ++s->redirects;
            Begin(*s, next);
            if (!s->active) Finish(s, s->refusal);
            return;
        }
        if (status < 200 || status > 299) return Finish(s, "HTTP status " + std::to_string(status));
        if (s->options.saveTo) {
            // The check runs on the transfer thread, and before the write, so a rejected body
            // never reaches the target file.
            if (s->options.check && !s->options.check(s->body)) return Finish(s, "the download failed its check");
            if (!FileUtil::WriteFileAtomic(*s->options.saveTo, s->body)) return Finish(s, "cannot write the download");
        }
        Finish(s, {});
    }

    // Moves the transfers on and ends those that finished, failed or ran out of time.
    void Step() {
        int active = 0;
        curl_multi_perform(multi, &active);
        // Collected first and handled afterwards, because removing a handle invalidates the
        // messages libcurl has handed out.
        std::vector<std::pair<WebRequestState*, CURLcode>> ended;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* state = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &state);
            ended.emplace_back(static_cast<WebRequestState*>(state), msg->data.result);
        }
        // Walks a copy of `running`, since Completed may erase from the original through Finish.
        for (auto [state, code] : ended)
            for (const auto& s : std::vector(running))
                if (s.get() == state && s->active) Completed(s, code);
        // The time limit holds even when the library would let a transfer hang on.
        const auto now = Clock::now();
        // The extra 100 ms lets libcurl report its own timeout first, which carries its more
        // detailed text.
        for (const auto& s : std::vector(running))
            if (now > s->deadline + std::chrono::milliseconds(100))
                Finish(s, WebRequestChecks::TimeLimitError(s->options));
    }
};

bool WebRequest::isDone() const { return state_ && state_->done; }

const WebResponse& WebRequest::response() const { return isDone() ? state_->response : WebRequestChecks::NotDone(); }

WebRequests::WebRequests(Engine& engine) : engine_(engine) {
    static std::once_flag once;
    // libcurl's global setup has to happen once per process, before its other calls, however many
    // services are created.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    transfers_ = std::make_unique<Transfers>();
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Poll(); }, -500);
}

WebRequests::~WebRequests() {
    // The hook goes first because it captures this object; resetting the transfers then stops and
    // joins the thread.
    engine_.RemoveHook(hook_);
    transfers_.reset();
}

// Returns a handle even when nothing can be sent: such a request is finished at once with an error
// and goes through Poll like the others. The time limit counts from here, so waiting in the queue
// uses it up too.
WebRequest WebRequests::Get(std::string url, const WebRequestOptions& options) {
    auto s = std::make_shared<WebRequestState>();
    s->requestedUrl = std::move(url);
    s->options = options;
    s->issuedFrame = Time::frameCount();
    s->start = Clock::now();
    const double total = WebRequestChecks::TotalSeconds(s->options);
    s->deadline = s->start + std::chrono::microseconds(static_cast<int64_t>(total * 1e6));
    s->refusal = WebRequestChecks::AddressRefusal(s->requestedUrl);
    requests_.push_back(s);
    if (!s->refusal.empty()) {
        // Nothing is sent: the refusal is the answer, on the next frame.
        s->response.error = s->refusal;
        s->finished.store(true);
    } else if (transfers_->multi) {
        transfers_->Add(s);
    } else {
        s->response.error = "cannot start a transfer";
        s->finished.store(true);
    }
    return WebRequest(s);
}

Task<WebResponse> WebRequests::Fetch(std::string url, WebRequestOptions options) {
    const WebRequest request = Current().Get(std::move(url), options);
    // A named awaiter: the compiler mishandles captures held by a temporary one.
    WaitUntil done([request] { return request.isDone(); });
    // Resumes only after Poll has delivered the request, so even a refused address answers on a
    // later frame.
    co_await done;
    WebResponse response = request.response();
    co_return response;
}

void WebRequests::Poll() {
    const int64_t frame = Time::frameCount();
    std::vector<std::shared_ptr<WebRequestState>> delivered;
    std::erase_if(requests_, [&](const std::shared_ptr<WebRequestState>& s) {
        // A request issued in frame 10 is delivered in frame 11 at the earliest, even if it
        // finished at once, so callers never see a result in the frame they asked.
        if (!s->finished.load() || s->issuedFrame >= frame) return false;
        delivered.push_back(s);
        return true;
    });
    for (const auto& s : delivered) {
        s->done = true;
        WebRequestChecks::Trace(s->requestedUrl, s->response);
    }
}

void WebRequests::Settle() {
    // Waiting releases the mutex, which Finish needs. This only waits for completion: isDone stays
    // false until Poll runs on a later frame.
    std::unique_lock lock(transfers_->mutex);
    // Each ends at the latest at its time limit.
    transfers_->finished.wait(lock, [this] {
        return std::all_of(requests_.begin(), requests_.end(), [](const auto& s) { return s->finished.load(); });
    });
}

bool WebRequests::settled() const {
    // True with no requests, and also while finished ones still wait for Poll.
    return std::all_of(requests_.begin(), requests_.end(), [](const auto& s) { return s->finished.load(); });
}

void WebRequests::WaitForActivity(int milliseconds) {
    std::unique_lock lock(transfers_->mutex);
    // Read under the lock, so a transfer finishing from here on changes the count and ends the
    // wait. A finished request not yet polled returns at once, and a negative time counts as 0.
    const uint64_t seen = transfers_->finishes;
    const bool waiting = std::any_of(requests_.begin(), requests_.end(), [](const auto& s) { return s->finished.load(); });
    if (waiting) return;
    transfers_->finished.wait_for(lock, std::chrono::milliseconds(std::max(0, milliseconds)),
                                  [&] { return transfers_->finishes != seen; });
}

} // namespace hideout
