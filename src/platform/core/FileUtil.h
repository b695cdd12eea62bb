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

    // Why a read gave nothing. Unreadable covers a refused permission, a folder that cannot be
    // searched and input/output errors: the file may be sound, it only cannot be read now.
    enum class ReadFailure { Missing, NotAFile, Unreadable, TooLarge };
    struct ReadError {
        ReadFailure failure = ReadFailure::Missing;
        std::string message; // "Permission denied", "larger than N bytes"...
    };

    // The whole file as bytes; nullopt if it is missing, unreadable, not a regular file or larger than
    // maxBytes, with the reason in `error` if given.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kDefaultMaxReadBytes,
                                               ReadError* error = nullptr);

    // Writes a temporary file beside the target, syncs it and renames it over the target, so readers
    // see the old or the new content, never a mix. Creates parent folders. Logs and returns false on failure.
    static bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

    // Moves a damaged file to <file><suffix> so that a later write does not erase the only copy. The
    // path it was kept as, or nullopt with the reason in `why`.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string* why = nullptr,
                                                          std::string_view suffix = ".corrupt");

    // Removes, in the folder and its subfolders, the temporary files WriteFileAtomic leaves when a
    // process is killed between writing and renaming: only names of its own pattern whose process is
    // gone. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);
    // True when the name is one WriteFileAtomic gives its temporary files.
    static bool IsTemporaryName(std::string_view fileName);

    // True if the folder exists afterwards.
    static bool EnsureDirectory(const std::filesystem::path& folder);

    // True if no file is left at the path (a missing file counts). Folders are not removed.
    static bool RemoveFile(const std::filesystem::path& file);

    // True only if candidate lies strictly inside folder once both are made absolute, symlinks of the
    // existing part resolved and "." / ".." folded. A relative candidate is taken relative to folder.
    static bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& candidate);
};

} // namespace hideout
