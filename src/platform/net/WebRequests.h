#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Task.h"

namespace hideout {

struct WebRequestOptions {
    static constexpr size_t kJsonMaxBytes = 1u << 20;    // 1 MiB
    static constexpr size_t kPictureMaxBytes = 8u << 20; // 8 MiB
    static constexpr size_t kVideoMaxBytes = 64u << 20;  // 64 MiB
    static constexpr int kMaxRedirects = 3;

    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 20.0; // the whole request, redirects included
    size_t maxBytes = kJsonMaxBytes;   // a longer body fails the request
    // A download: the body goes to this file (written beside it under a temporary name and renamed
    // once complete and checked), not into the response.
    std::optional<std::filesystem::path> saveTo;
    // Checks a download's body before it is renamed into place; a false answer fails the request.
    // It may run off the main thread (on the desktop's transfer thread): it must not touch the
    // engine or its objects.
    std::function<bool(std::string_view body)> check;
};

struct WebResponse {
    bool ok = false;
    long status = 0;   // the last HTTP status, 0 when none came
    std::string body;  // empty for downloads and failed requests
    std::string error; // why the request failed; empty when ok
    size_t bytes = 0;  // body bytes received from the last answer
    double milliseconds = 0;
    int redirects = 0;
};

namespace detail {
struct WebRequestState;
}

// The handle of one request. Its response is there once isDone() (on a later frame than the call).
class WebRequest {
public:
    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<detail::WebRequestState> state) : state_(std::move(state)) {}
    bool valid() const { return static_cast<bool>(state_); }
    bool isDone() const;
    // The response once done; an empty failed response before.
    const WebResponse& response() const;

private:
    std::shared_ptr<detail::WebRequestState> state_;
};

// The engine's web-request service: on the desktop on libcurl's multi interface, whose transfers
// (reading, inflating a compressed body, checking and writing a download) run on a transfer thread
// of the service, off the frame; on the web over the browser's fetch (web/), which reads the body
// while the page's event loop runs. The main thread polls once a frame (input phase) and hands out
// what finished, so a request's result arrives on a later frame than the call, never inside it.
// Every request obeys the same rules: https with certificate and host checks, plain http only to
// loopback, other schemes refused before anything is sent, at most 3 redirects each checked the
// same way, a connect and a total time limit, a body size cap, 2xx only, atomic file downloads.
// (In the browser, which follows redirects and connects by itself, the final address is checked
// and the total time limit holds; a request the browser refuses fails with its reason.)
// Each finished request is traced as "web_request" (host, path without query, status, bytes, ms,
// error when it failed).
class WebRequests : public EngineService {
public:
    explicit WebRequests(Engine& engine);
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    static WebRequests& Current() { return Engine::Current().Service<WebRequests>(); }

    WebRequest Get(std::string url, const WebRequestOptions& options = {});
    // A frame task's wait for one GET: co_await WebRequests::Fetch(url) gives the response.
    static Task<WebResponse> Fetch(std::string url, WebRequestOptions options = {});

    // Delivers what finished before this frame. The engine calls it.
    void Poll();
    // Sleeps until a request has finished, at most `milliseconds` (tests and tools; the game never
    // waits for the network). The page cannot sleep: on the web it returns at once.
    void WaitForActivity(int milliseconds);
    // Waits until every request under way has ended (answer, failure or time limit) without
    // delivering it: the next frame's Poll does. A headless run that waits for the network calls it
    // between frames, so that each answer arrives on the frame after its request, whatever the machine.
    // The page cannot block while its fetches run: on the web it returns at once (see settled()).
    void Settle();
    // True when every request under way has ended, its answer waiting for the next frame: a --fast
    // run steps on only then, as a headless run that waits for the network does (the window is
    // never blocked).
    bool settled() const;
    size_t pending() const { return requests_.size(); }

private:
    struct Transfers; // the transfer thread and what it shares with the main thread

    Engine& engine_;
    std::unique_ptr<Transfers> transfers_;
    int hook_ = 0;
    std::vector<std::shared_ptr<detail::WebRequestState>> requests_; // not yet delivered
};

} // namespace hideout
