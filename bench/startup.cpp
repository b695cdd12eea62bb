// Start-up and memory of the real program in a window (SDL's offscreen video driver, the dummy
// audio driver): the `hideout` binary of the same build is started as a child process.
//
//   first_frame_s  process start to the first splash frame on screen: the child writes a byte
//                  to the pipe named by HIDEOUT_FIRST_FRAME_FD right after its first present
//   run_to_exit_s  process start to the end of that run, which quits after its first frame
//                  (so it also holds the shutdown)
//   window_peak_MiB  peak resident memory of a windowed match of House, five seconds long
//
// Each figure is the median of --runs runs (default 5). Prints one "name value" line each.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/FileUtil.h"

namespace hideout {
namespace {

struct Outcome {
    double seconds = 0, firstFrameSeconds = -1, peakMiB = 0;
    bool ok = false;
};

// Runs the program with its output thrown away; wall time and peak memory from the kernel, and
// the time of the child's first frame when it signals one.
Outcome Spawn(const std::filesystem::path& program, const std::vector<std::string>& args) {
    int signal[2];
    if (pipe2(signal, O_CLOEXEC) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        close(signal[0]);
        close(signal[1]);
        return {};
    }
    if (pid == 0) {
        // Only the write end is handed on, past exec.
        const int fd = fcntl(signal[1], F_DUPFD, 3);
        if (fd < 0) _exit(127);
        setenv("HIDEOUT_FIRST_FRAME_FD", std::to_string(fd).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        std::vector<char*> argv;
        std::string name = program.string();
        argv.push_back(name.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(name.c_str(), argv.data());
        _exit(127);
    }
    close(signal[1]);
    Outcome o;
    char byte = 0;
    ssize_t got;
    do got = read(signal[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got == 1) o.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(signal[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    o.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return o;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int Main(int argc, char** argv) {
    int runs = 5;
    if (argc == 3 && std::string(argv[1]) == "--runs") runs = std::clamp(std::atoi(argv[2]), 1, 50);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path program = self.parent_path().parent_path() / "src" / "hideout";
    if (ec || !std::filesystem::is_regular_file(program, ec)) {
        std::fprintf(stderr, "bench_startup: %s not found\n", program.string().c_str());
        return 1;
    }
    char folder[] = "/tmp/hideout-bench-startup-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::filesystem::path dir(folder);
    const std::string quitAtOnce = (dir / "quit0.jsonl").string(), quitLater = (dir / "quit5.jsonl").string();
    if (!FileUtil::WriteFileAtomic(quitAtOnce, "{\"t\":0,\"quit\":true}\n") ||
        !FileUtil::WriteFileAtomic(quitLater, "{\"t\":5,\"quit\":true}\n"))
        return 1;
    const std::string data = (dir / "data").string();

    int status = 0;
    std::vector<double> first, toExit, peak;
    Spawn(program, {"--input", quitAtOnce, "--data-dir", data}); // warm-up: caches, shader disk cache
    for (int i = 0; i < runs; ++i) {
        const Outcome o = Spawn(program, {"--input", quitAtOnce, "--data-dir", data});
        if (!o.ok || o.firstFrameSeconds < 0) continue;
        first.push_back(o.firstFrameSeconds);
        toExit.push_back(o.seconds);
    }
    for (int i = 0; i < std::max(1, runs / 2); ++i) {
        const Outcome o = Spawn(program, {"--scene", "House", "--input", quitLater, "--data-dir", data});
        if (o.ok) peak.push_back(o.peakMiB);
    }
    if (first.empty() || peak.empty()) {
        std::fprintf(stderr, "bench_startup: the program did not run in a window (offscreen driver)\n");
        status = 1;
    } else {
        std::printf("first_frame_s %.3f\n", Median(first));
        std::printf("run_to_exit_s %.3f\n", Median(toExit));
        std::printf("window_peak_MiB %.1f\n", Median(peak));
    }
    std::filesystem::remove_all(dir, ec);
    return status;
}

} // namespace
} // namespace hideout

int main(int argc, char** argv) { return hideout::Main(argc, argv); }
