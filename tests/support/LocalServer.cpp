/*
 * Runs an HTTP server on a background thread, and a bare listening socket, for tests of web
 * clients. Routes are registered first; Start then binds a free port and listens on the thread,
 * and Url builds addresses from the host and port it stored. Requests are handled off the caller's
 * thread, so the hit count is atomic.
 */
#include "support/LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace hideout::test {

LocalServer::LocalServer() {
    // One request a connection, and short waits, so that stopping never waits for an idle client.
    server_.set_keep_alive_max_count(1);
    server_.set_read_timeout(1, 0);
    server_.set_write_timeout(1, 0);
    // Runs before routing, so requests without a route count too; Unhandled lets the normal
    // routing go on.
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++hits_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LocalServer::~LocalServer() {
    server_.stop();
    // Joinable only once Start has run; destroying a thread that is still joinable would terminate
    // the program.
    if (thread_.joinable()) thread_.join();
}

void LocalServer::Answer(const std::string& path, int status, std::string body, std::string type) {
    server_.Get(path, [status, body = std::move(body), type = std::move(type)](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, type.c_str());
    });
}

void LocalServer::Redirect(const std::string& path, std::string location) {
    server_.Get(path, [location = std::move(location)](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", location);
    });
}

void LocalServer::Start(const std::string& host) {
    host_ = host;
    port_ = server_.bind_to_any_port(host.c_str());
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most 500 x 2 ms, about a second, for listening to begin.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::string LocalServer::Url(const std::string& path) const {
    const std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "http://" + host + ":" + std::to_string(port_) + path;
}

SilentListener::SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    // Nothing calls accept: the kernel completes connections into the backlog, so a client
    // connects and then waits for an answer. On failure port_ stays 0.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0) return;
    socklen_t len = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) port_ = ntohs(addr.sin_port);
}

SilentListener::~SilentListener() {
    if (fd_ >= 0) ::close(fd_);
}

std::string SilentListener::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

} // namespace hideout::test
