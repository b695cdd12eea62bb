#include "platform/services/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

extern char** environ;

namespace hideout {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Starts the desktop's opener on the link, with no shell between, and reaps it when it ends.
bool StartDesktopOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace

std::string LinkOpener::EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (IsUnreserved(c)) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string LinkOpener::WithQuery(std::string_view base, std::string_view key, std::string_view value) {
    std::string out(base);
    out.push_back(out.find('?') == std::string::npos ? '?' : '&');
    out += EncodeQueryValue(key);
    out.push_back('=');
    out += EncodeQueryValue(value);
    return out;
}

std::string LinkOpener::Refusal(std::string_view url) {
    if (url.empty()) return "an empty link";
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`' || c == '{' || c == '}' ||
            c == '|' || c == '^')
            return "a character that does not belong in a link";
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "no scheme";
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "https") {
        if (rest.substr(0, 2) != "//") return "no host";
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (authority.empty()) return "no host";
        if (authority.find('@') != std::string_view::npos) return "a user name in the link";
        return {};
    }
    if (scheme == "market" || scheme == "amzn") {
        if (rest.substr(0, 2) != "//" || rest.size() == 2) return "no store page";
        return {};
    }
    return "scheme '" + scheme + "' is not opened (only https and the store's)";
}

bool LinkOpener::Open(std::string_view url) {
    if (const std::string why = Refusal(url); !why.empty()) {
        Log::Warning("LinkOpener: link refused: " + why);
        return false;
    }
    const std::string link(url);
    Trace::Emit("link_opened", {{"url", link}});
    if (!desktop_) return true;
    if (!StartDesktopOpener(link)) {
        Log::Warning("LinkOpener: the desktop's opener could not be started");
        return false;
    }
    return true;
}

} // namespace hideout
