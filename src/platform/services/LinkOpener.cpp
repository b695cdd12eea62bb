#include "platform/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Trace.h"
#include "platform/net/UrlRules.h"

extern char** environ;

namespace hideout {
namespace {

struct State {
    bool desktop = false;
    std::string last;
    std::vector<pid_t> children;
};

State& state() {
    static State s;
    return s;
}

// The last link is the run's; the desktop opener is the window build's setting and stays.
const bool registered = StaticReset::Register([] { state().last.clear(); });

// The opener returns as soon as it has handed the address on; collect the ones that ended.
void ReapChildren() {
    auto& kids = state().children;
    for (auto it = kids.begin(); it != kids.end();) {
        int status = 0;
        if (waitpid(*it, &status, WNOHANG) != 0)
            it = kids.erase(it);
        else
            ++it;
    }
}

bool StartDesktopOpener(const std::string& url) {
    ReapChildren();
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    state().children.push_back(pid);
    return true;
}

} // namespace

bool LinkOpener::Open(std::string_view url) {
    const std::string why = UrlRules::LinkRefusal(url);
    if (!why.empty()) {
        Log::Warning("LinkOpener: a link was refused: " + why);
        return false;
    }
    const std::string link(url);
    if (state().desktop && !StartDesktopOpener(link)) {
        Log::Warning("LinkOpener: the desktop's opener could not be started");
        return false;
    }
    state().last = link;
    Trace::Emit("link_opened", {{"url", link}});
    return true;
}

std::string LinkOpener::WithQuery(std::string_view base, std::string_view key, std::string_view value) {
    std::string out(base);
    out += out.find('?') == std::string::npos ? '?' : '&';
    out += UrlRules::EncodeQueryValue(key);
    out += '=';
    out += UrlRules::EncodeQueryValue(value);
    return out;
}

void LinkOpener::UseDesktopOpener(bool use) { state().desktop = use; }

bool LinkOpener::desktopOpening() { return state().desktop; }

const std::string& LinkOpener::LastOpened() { return state().last; }

} // namespace hideout
