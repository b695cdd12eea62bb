#pragma once
#include <filesystem>

namespace hideout {

// Makes a file just renamed into a folder last: the folder is synced to the disk on the desktop;
// on the web, whose files live in memory, the page's IndexedDB copy is brought up to date.
class StorageSync {
public:
    static void FolderChanged(const std::filesystem::path& folder);
};

} // namespace hideout
