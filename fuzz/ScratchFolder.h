#pragma once
// A target's own folder for the files it writes, made once for the process under $TMPDIR (else a
// memory-backed folder where there is one, else the system's temporary folder) and removed with
// everything in it when the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace hideout::fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(const char* name) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base;
        if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
            base = tmp;
        else if (fs::is_directory("/dev/shm", ec))
            base = "/dev/shm";
        else
            base = fs::temp_directory_path(ec);
        std::string pattern = (base / ("hideout-fuzz-" + std::string(name) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace hideout::fuzz
