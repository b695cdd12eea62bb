#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hideout {

// Whole-file reads and atomic whole-file writes.
class FileUtil {
public:
    static constexpr std::uintmax_t kDefaultMaxReadBytes = 64ull * 1024 * 1024;

    // The whole file as bytes; nullopt if it is missing, unreadable, not a regular file or larger than maxBytes.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kDefaultMaxReadBytes);

    // Writes a temporary file beside the target, syncs it and renames it over the target, so readers
    // see the old or the new content, never a mix. Creates parent folders. Logs and returns false on failure.
    static bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

    // True if the folder exists afterwards.
    static bool EnsureDirectory(const std::filesystem::path& folder);

    // True if no file is left at the path (a missing file counts). Folders are not removed.
    static bool RemoveFile(const std::filesystem::path& file);

    // True only if candidate lies strictly inside folder once both are made absolute, symlinks of the
    // existing part resolved and "." / ".." folded. A relative candidate is taken relative to folder.
    static bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& candidate);
};

} // namespace hideout
