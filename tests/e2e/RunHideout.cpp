/*
 * Runs programs as child processes for the end-to-end tests and picks events out of the traces
 * they leave. A run that is waited for sends its output down a pipe, which is read to its end
 * before the child is reaped for its exit code. A run in the background hands back only a process
 * id, which the caller must later give to the kill function so that no zombie stays behind. The
 * trace filters copy the matching events in trace order.
 */
#include "RunHideout.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hideout::test {

RunResult RunHideout(const std::vector<std::string>& args) { return RunProgram(HIDEOUT_BINARY, args); }

namespace {

// Starts `program` with `args` as its file actions say; its process id, or -1.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, so `all` must be complete before the first is
    // taken and must outlive the spawn.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

} // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    RunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const pid_t pid = Spawn(program, args, actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end: while one is open, the read loop below never sees
    // the end of the output.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    // Reading comes before waitpid, since a child that fills the pipe blocks until someone empties
    // it.
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gets the shell's convention: SIGSEGV, 11, gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

int StartHideout(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const pid_t pid = Spawn(HIDEOUT_BINARY, args, actions);
    posix_spawn_file_actions_destroy(&actions);
    return static_cast<int>(pid);
}

void KillHideout(int pid) {
    // A failed start returns -1, and kill(-1) would signal every process the user may signal; 0
    // would hit the test's own process group.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& j : trace)
        if (j.value("ev", "") == ev) out.push_back(j);
    return out;
}

bool IsFullScreen(const nlohmann::json& event) {
    const std::string kind = event.value("kind", "");
    // An event without a "kind" counts as full-screen too.
    return kind != "banner" && kind != "mrec" && kind != "native";
}

std::vector<nlohmann::json> FullScreenEvents(const std::vector<nlohmann::json>& trace, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& j : EventsNamed(trace, ev))
        if (IsFullScreen(j)) out.push_back(j);
    return out;
}

} // namespace hideout::test
