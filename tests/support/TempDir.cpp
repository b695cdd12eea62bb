/*
 * Creates a directory under the system's temporary folder, its name made unique by process id,
 * counter and random number.
 */
#include "support/TempDir.h"

#include <atomic>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace hideout::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("hideout-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace hideout::test
