#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace hideout::test {

// A real HTTP server on loopback (a free port) for tests of the web layer. Add routes through
// http() before Start(); it stops with the object.
class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    httplib::Server& http() { return server_; }
    // A route that answers `status` with `body`.
    void Answer(const std::string& path, int status, std::string body, std::string type = "application/json");
    // A route that redirects (302) to `location`.
    void Redirect(const std::string& path, std::string location);
    // Listens on `host`: 127.0.0.1, or ::1 for IPv6 loopback.
    void Start(const std::string& host = "127.0.0.1");
    int port() const { return port_; }
    // http://127.0.0.1:port/path, or http://[::1]:port/path.
    std::string Url(const std::string& path) const;
    int hits() const { return hits_; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::string host_ = "127.0.0.1";
    int port_ = 0;
    std::atomic<int> hits_{0};
};

// A socket on 127.0.0.1 that takes connections and never answers: a hung server.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::string Url(const std::string& path) const;

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace hideout::test
