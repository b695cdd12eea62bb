#include "platform/services/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace hideout {
namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// The opener returns as soon as it has handed the address on; collect the ones that ended.
void ReapChildren() {
    auto& kids = Children();
    for (auto it = kids.begin(); it != kids.end();) {
        int status = 0;
        if (waitpid(*it, &status, WNOHANG) != 0)
            it = kids.erase(it);
        else
            ++it;
    }
}

} // namespace

bool SystemOpener::Open(const std::string& url) {
    ReapChildren();
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    Children().push_back(pid);
    return true;
}

} // namespace hideout
