#include "platform/core/StorageSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace hideout {

// Failing here does not undo the write before it.
void StorageSync::FolderChanged(const std::filesystem::path& folder) {
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace hideout
