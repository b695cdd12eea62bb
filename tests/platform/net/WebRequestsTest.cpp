#include "platform/net/WebRequests.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TraceCapture.h"

namespace hideout {
namespace {

using Clock = std::chrono::steady_clock;

struct Net {
    test::TestEngine t;
    WebRequests& web = t.engine().Service<WebRequests>();

    // Steps frames (sleeping while nothing happens) until the request is done.
    WebResponse Wait(const WebRequest& r, double wallSeconds = 5) {
        const auto until = Clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!r.isDone() && Clock::now() < until) {
            web.WaitForActivity(5);
            t.Frames(1);
        }
        EXPECT_TRUE(r.isDone());
        return r.response();
    }
};

class WebRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Answer("/ok", 200, "hello");
        server.Answer("/missing", 404, "{\"ok\": true}");
        server.Answer("/broken", 500, "oops");
        server.Answer("/big", 200, std::string(2000, 'x'));
        server.Redirect("/hop1", "/ok");
        for (int i = 1; i <= 4; ++i)
            server.Redirect("/chain" + std::to_string(i), i == 4 ? "/ok" : "/chain" + std::to_string(i + 1));
        server.Redirect("/tofile", "file:///etc/passwd");
        server.Redirect("/toplain", "http://example.com/config.json");
        server.Start();
    }
    test::LocalServer server;
};

TEST_F(WebRequestsTest, EveryRequestObeysTheSameRules) {
    struct Case {
        std::string url;
        size_t maxBytes;
        bool ok;
        long status;
        std::string error; // the start of the error
        int redirects;
    };
    const Case cases[] = {
        {server.Url("/ok"), 1000, true, 200, "", 0},
        {server.Url("/missing"), 1000, false, 404, "HTTP status 404", 0},
        {server.Url("/broken"), 1000, false, 500, "HTTP status 500", 0},
        {server.Url("/hop1"), 1000, true, 200, "", 1},
        {server.Url("/chain2"), 1000, true, 200, "", 3},
        {server.Url("/chain1"), 1000, false, 302, "more than 3 redirects", 3},
        {server.Url("/tofile"), 1000, false, 302, "redirect refused: only https", 0},
        {server.Url("/toplain"), 1000, false, 302, "redirect refused: plain http is allowed only to loopback", 0},
        {server.Url("/big"), 1000, false, 200, "the body is larger than 1000 bytes", 0},
        {server.Url("/big"), 2000, true, 200, "", 0},
        {"file:///etc/passwd", 1000, false, 0, "refused: only https", 0},
        {"ftp://127.0.0.1/x", 1000, false, 0, "refused: only https", 0},
        {"http://example.com/x", 1000, false, 0, "refused: plain http is allowed only to loopback", 0},
        {"https://config.game.invalid/x", 1000, false, 0, "the host does not resolve", 0},
    };
    for (const Case& c : cases) {
        Net net;
        WebRequestOptions options;
        options.maxBytes = c.maxBytes;
        const WebResponse r = net.Wait(net.web.Get(c.url, options));
        EXPECT_EQ(r.ok, c.ok) << c.url << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.url;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.url << ": " << r.error;
        EXPECT_EQ(r.redirects, c.redirects) << c.url;
        if (!r.ok) { EXPECT_TRUE(r.body.empty()) << c.url << ": a failed request keeps nothing"; }
    }
}

TEST_F(WebRequestsTest, RefusedAddressesSendNothing) {
    const int before = server.hits();
    Net net;
    net.Wait(net.web.Get("file://" + server.Url("/ok").substr(7)));
    net.Wait(net.web.Get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok"));
    EXPECT_EQ(server.hits(), before);
}

TEST_F(WebRequestsTest, TheAnswerComesOnALaterFrameNeverInsideTheCall) {
    Net net;
    const WebRequest refused = net.web.Get("ftp://example.com/");
    EXPECT_FALSE(refused.isDone());
    EXPECT_FALSE(refused.response().ok);
    net.t.Frames(1);
    EXPECT_TRUE(refused.isDone());
    EXPECT_EQ(refused.response().body, "");
}

// Settling runs transfers to their end without delivering them: each answer then comes on the very
// next frame, a hung server at its time limit.
TEST_F(WebRequestsTest, SettlingAnswersEveryRequestOnTheNextFrame) {
    test::SilentListener silent;
    Net net;
    WebRequestOptions shortLimit;
    shortLimit.totalTimeoutSeconds = 0.3;
    const WebRequest ok = net.web.Get(server.Url("/ok"));
    const WebRequest hung = net.web.Get(silent.Url("/config.json"), shortLimit);
    net.web.Settle();
    EXPECT_FALSE(ok.isDone());
    EXPECT_FALSE(hung.isDone());
    net.t.Frames(1);
    ASSERT_TRUE(ok.isDone());
    EXPECT_EQ(ok.response().body, "hello");
    ASSERT_TRUE(hung.isDone());
    EXPECT_EQ(hung.response().error.rfind("time limit", 0), 0u) << hung.response().error;
    EXPECT_EQ(net.web.pending(), 0u);
}

TEST(WebRequests, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    test::SilentListener silent;
    Net net;
    WebRequestOptions options;
    options.totalTimeoutSeconds = 0.3;
    const auto start = Clock::now();
    const WebResponse r = net.Wait(net.web.Get(silent.Url("/config.json"), options), 3);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind("time limit", 0), 0u) << r.error;
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(waited, 1.5);
}

TEST_F(WebRequestsTest, ADownloadStandsUnderItsNameOnlyWhenCompleteAndChecked) {
    test::TempDir dir;
    const auto target = dir / "cache" / "TopBannerImage7.png";
    auto download = [&](const std::string& path, size_t cap, bool accept) {
        Net net;
        WebRequestOptions options;
        options.saveTo = target;
        options.maxBytes = cap;
        options.check = [accept](std::string_view) { return accept; };
        return net.Wait(net.web.Get(server.Url(path), options));
    };
    auto files = [&] {
        int n = 0;
        if (std::filesystem::exists(target.parent_path()))
            for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(target.parent_path())) ++n;
        return n;
    };

    EXPECT_FALSE(download("/big", 1000, true).ok);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(download("/ok", 1000, false).ok);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(download("/missing", 1000, true).ok);
    EXPECT_FALSE(std::filesystem::exists(target));

    const WebResponse ok = download("/ok", 1000, true);
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_TRUE(ok.body.empty());
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello");
    EXPECT_EQ(files(), 1) << "no temporary file is left beside it";

    EXPECT_FALSE(download("/big", 1000, true).ok);
    std::ifstream again(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "hello") << "a failed download leaves the old file";
}

TEST_F(WebRequestsTest, EachFinishedRequestIsTracedWithoutItsQuery) {
    test::TraceCapture trace;
    Net net;
    net.Wait(net.web.Get(server.Url("/ok?key=ca-app-pub-1234")));
    net.Wait(net.web.Get(server.Url("/missing")));
    const auto events = trace.Named("web_request");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["host"], "127.0.0.1");
    EXPECT_EQ(events[0]["path"], "/ok");
    EXPECT_EQ(events[0]["status"], 200);
    EXPECT_EQ(events[0]["bytes"], 5);
    EXPECT_TRUE(events[0].contains("ms"));
    EXPECT_FALSE(events[0].contains("error"));
    EXPECT_EQ(events[1]["status"], 404);
    EXPECT_EQ(events[1]["error"], "HTTP status 404");
    EXPECT_EQ(events[0].dump().find("ca-app-pub"), std::string::npos);
}

// `inflated` zero bytes as a gzip stream.
std::string GzipOfZeros(size_t inflated) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(1u << 20, '\0');
    std::string out;
    char buffer[1u << 16];
    for (size_t left = inflated; left > 0 || z.avail_in > 0;) {
        if (z.avail_in == 0) {
            const size_t n = std::min(left, zeros.size());
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            z.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = deflate(&z, Z_FINISH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    deflateEnd(&z);
    return out;
}

// Transfers run on the service's transfer thread, off the frame: reading, inflating a compressed
// body (a gzip bomb used to be inflated on the main thread, stalling frames for a quarter of a
// second each), checking and writing a download.
TEST(WebRequests, TransfersAreReadInflatedAndCheckedOffTheFrame) {
    constexpr size_t kLarge = 32u << 20; // far more than the socket buffers hold
    std::atomic<bool> sent{false};
    test::LocalServer server;
    server.http().Get("/large", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            kLarge, "application/octet-stream",
            [](size_t, size_t length, httplib::DataSink& sink) {
                static const std::string chunk(1u << 16, 'x');
                return sink.write(chunk.data(), std::min(chunk.size(), length));
            },
            [&](bool success) { sent = success; });
    });
    const std::string packed = GzipOfZeros(256u << 10), bomb = GzipOfZeros(64u << 20);
    ASSERT_LT(bomb.size(), 1u << 17) << "64 MiB in less than 128 KiB";
    for (const auto& [path, body] : {std::pair("/packed", &packed), std::pair("/bomb", &bomb)})
        server.http().Get(path, [body](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(*body, "application/octet-stream");
        });
    server.Start();
    test::TempDir dir;
    Net net;

    // The whole body is taken while no frame runs: the server can only send it as it is read.
    WebRequestOptions large;
    large.maxBytes = kLarge;
    const WebRequest request = net.web.Get(server.Url("/large"), large);
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (!sent && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(sent) << "the body was not read between frames";
    EXPECT_EQ(net.Wait(request).bytes, kLarge);

    // A compressed download is inflated, checked and written on the transfer thread.
    std::thread::id checkedOn;
    WebRequestOptions download;
    download.saveTo = dir / "packed.bin";
    download.check = [&checkedOn](std::string_view body) {
        checkedOn = std::this_thread::get_id();
        return body == std::string(256u << 10, '\0');
    };
    const WebResponse saved = net.Wait(net.web.Get(server.Url("/packed"), download));
    EXPECT_TRUE(saved.ok) << saved.error;
    EXPECT_NE(checkedOn, std::thread::id());
    EXPECT_NE(checkedOn, std::this_thread::get_id());
    EXPECT_EQ(std::filesystem::file_size(dir / "packed.bin"), 256u << 10);

    // The bomb stops at the cap of the decoded body, and nothing of it is kept.
    WebRequestOptions picture;
    picture.maxBytes = WebRequestOptions::kPictureMaxBytes;
    picture.saveTo = dir / "bomb.png";
    const WebResponse refused = net.Wait(net.web.Get(server.Url("/bomb"), picture));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "the body is larger than 8388608 bytes");
    EXPECT_FALSE(std::filesystem::exists(dir / "bomb.png"));
}

// Runs a program (no shell) and tells whether it succeeded.
bool RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), nullptr);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A server on loopback with a certificate of its own making (self-signed, as anyone can make one)
// cannot prove who it is: the peer check refuses it before anything is asked, on either loopback,
// for a document or a download, and nothing is kept.
TEST(WebRequests, AnHttpsServerWithoutATrustedCertificateIsRefused) {
    test::TempDir dir;
    const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    if (!RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     key, "-out", cert, "-days", "1", "-subj", "/CN=localhost", "-addext",
                     "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1"}))
        GTEST_SKIP() << "no openssl program to make a certificate";
    const struct {
        const char* bind;
        const char* host; // in the address
        bool download;
    } cases[] = {
        {"127.0.0.1", "localhost", false},
        {"127.0.0.1", "127.0.0.1", false},
        {"::1", "[::1]", false},
        {"127.0.0.1", "localhost", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + (c.download ? " download" : ""));
        httplib::SSLServer tls(cert.c_str(), key.c_str());
        ASSERT_TRUE(tls.is_valid());
        std::atomic<int> hits{0};
        tls.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("hello", "text/plain");
        });
        const int port = tls.bind_to_any_port(c.bind);
        if (port <= 0 && std::string(c.bind) == "::1") GTEST_SKIP() << "no IPv6 loopback here";
        ASSERT_GT(port, 0);
        std::thread thread([&] { tls.listen_after_bind(); });
        {
            Net net;
            WebRequestOptions options;
            if (c.download) options.saveTo = dir / "kept.png";
            const WebResponse r = net.Wait(net.web.Get("https://" + std::string(c.host) + ":" + std::to_string(port) + "/ok", options));
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
            EXPECT_TRUE(r.body.empty());
        }
        tls.stop();
        thread.join();
        EXPECT_EQ(hits, 0) << "nothing was asked of a server that could not prove who it is";
        EXPECT_FALSE(std::filesystem::exists(dir / "kept.png"));
    }
}

// IPv6 loopback is loopback: plain http to [::1] is fetched, redirects to and from it are followed,
// and no proxy the environment names is asked on the way.
TEST(WebRequests, IPv6LoopbackIsFetchedAsLoopback) {
    test::LocalServer v6;
    v6.Answer("/ok", 200, "hello over IPv6", "text/plain");
    v6.Redirect("/hop", "/ok");
    v6.Start("::1");
    if (v6.port() <= 0) GTEST_SKIP() << "no IPv6 loopback here";
    test::LocalServer v4;
    v4.Redirect("/to6", v6.Url("/ok"));
    v4.Start();
    ASSERT_EQ(v6.Url("/ok").rfind("http://[::1]:", 0), 0u) << v6.Url("/ok");
    // A proxy nobody listens on: a request sent through it would fail.
    const char* proxy = std::getenv("http_proxy");
    const std::string previous = proxy ? proxy : "";
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    {
        test::TraceCapture trace;
        Net net;
        const struct {
            std::string url;
            int redirects;
        } cases[] = {{v6.Url("/ok"), 0}, {v6.Url("/hop"), 1}, {v4.Url("/to6"), 1}};
        for (const auto& c : cases) {
            const WebResponse r = net.Wait(net.web.Get(c.url));
            EXPECT_TRUE(r.ok) << c.url << ": " << r.error;
            EXPECT_EQ(r.body, "hello over IPv6") << c.url;
            EXPECT_EQ(r.redirects, c.redirects) << c.url;
        }
        const auto events = trace.Named("web_request");
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0]["host"], "[::1]");
        EXPECT_EQ(events[0]["path"], "/ok");
    }
    if (proxy)
        ::setenv("http_proxy", previous.c_str(), 1);
    else
        ::unsetenv("http_proxy");
    EXPECT_EQ(v6.hits(), 4) << "/ok, /hop and /ok again, /ok from the other loopback";
}

// A frame task that waits for one request.
class Fetcher : public Component {
public:
    std::string url;
    std::optional<WebResponse> result;
    int64_t startFrame = 0, endFrame = 0;

protected:
    void Start() override {
        StartTask([this]() -> Task<void> {
            startFrame = Time::frameCount();
            result = co_await WebRequests::Fetch(url);
            endFrame = Time::frameCount();
        });
    }
};

TEST_F(WebRequestsTest, AFrameTaskAwaitsTheResponse) {
    Net net;
    auto* fetcher = GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/ok");
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!fetcher->result && Clock::now() < until) {
        net.web.WaitForActivity(5);
        net.t.Frames(1);
    }
    ASSERT_TRUE(fetcher->result);
    EXPECT_TRUE(fetcher->result->ok);
    EXPECT_EQ(fetcher->result->body, "hello");
    EXPECT_GT(fetcher->endFrame, fetcher->startFrame);
}

} // namespace
} // namespace hideout
