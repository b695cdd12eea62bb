/*
 * Reads whole files under a byte limit, replaces files by way of a synced temporary sibling, and
 * sweeps away temporaries left by dead processes. TempNameFor writes the pid into the temporary's
 * name and TemporaryPid parses it back, so the sweep can ask the kernel whether the writer still
 * lives; the two must change together. Failures are returned as values, with errno captured before
 * cleanup calls can overwrite it.
 */
#include "platform/core/FileUtil.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/StorageSync.h"

namespace hideout {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// write may take fewer bytes than offered: of 10 bytes it may take 4, and the loop goes on with
// the remaining 6. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

constexpr std::string_view kTempMark = ".tmp-";

// The pid in a temporary file's name ".<target>.tmp-<pid>-<counter>-<salt>"; 0 if it is not one.
long TemporaryPid(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t mark = name.rfind(kTempMark);
    // A mark at index 1 means an empty target name. ".a.tmp-12-0-7" has it at 2, leaving "12-0-7",
    // and yields 12.
    if (mark == std::string_view::npos || mark < 2) return 0;
    std::string_view rest = name.substr(mark + kTempMark.size());
    long numbers[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const char* end = rest.data() + rest.size();
        auto [ptr, ec] = std::from_chars(rest.data(), end, numbers[k]);
        // from_chars accepts a minus sign, so "12--3-4" parses -3 as its second number and is
        // refused here; a number too big for long fails through ec.
        if (ec != std::errc() || ptr == rest.data() || numbers[k] < 0) return 0;
        rest.remove_prefix(static_cast<size_t>(ptr - rest.data()));
        if (k < 2) {
            if (rest.empty() || rest[0] != '-') return 0;
            rest.remove_prefix(1);
        }
    }
    // Pid 0 is refused because kill would take it as the caller's whole process group.
    return rest.empty() && numbers[0] > 0 ? numbers[0] : 0;
}

// The pid separates running processes, the atomic counter separates writes within one process, and
// the salt tells this process from an earlier one with the same pid. The file stays in the
// target's folder because rename cannot cross file systems.
fs::path TempNameFor(const fs::path& file) {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = [] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }();
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string at -O2.
    std::string name(1, '.');
    name += file.filename().string();
    name += std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
            std::to_string(salt % 1000000007ull);
    return file.parent_path() / name;
}

// Folds "." and "..", drops a trailing separator.
fs::path Resolve(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return {};
    fs::path canon = fs::weakly_canonical(abs, ec);
    if (ec) return {};
    fs::path normal = canon.lexically_normal();
    // "/a/b/" iterates with an empty last element, which would upset the comparison in IsInside;
    // the root has no filename either but must stay.
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

} // namespace

std::optional<std::string> FileUtil::ReadFile(const fs::path& file, std::uintmax_t maxBytes, ReadError* error) {
    auto fail = [&](ReadFailure failure, std::string message) -> std::optional<std::string> {
        if (error) *error = {failure, std::move(message)};
        return std::nullopt;
    };
    // O_NONBLOCK lets the open of a pipe without a writer return, so the type check below can
    // refuse it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        return fail(err == ENOENT || err == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable, ErrnoText(err));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(ReadFailure::Unreadable, ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail(ReadFailure::NotAFile, S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file");
    std::string bytes;
    char buffer[64 * 1024];
    // Count what is read rather than trusting the size up front: the file may grow meanwhile.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadFailure::Unreadable, ErrnoText(errno));
        }
        if (n == 0) break;
        // Checked before appending, so the result stays within the limit. With maxBytes 100000,
        // reads of 65536 and 34464 bytes pass, and one byte more is refused.
        if (bytes.size() + static_cast<std::uintmax_t>(n) > maxBytes) {
            Log::Warning("Refusing to read " + file.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
            return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

std::optional<fs::path> FileUtil::KeepAside(const fs::path& file, std::string* why, std::string_view suffix) {
    fs::path aside = file;
    aside += std::string(suffix);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        if (why) *why = ec.message();
        return std::nullopt;
    }
    return aside;
}

bool FileUtil::IsTemporaryName(std::string_view fileName) { return TemporaryPid(fileName) > 0; }

int FileUtil::RemoveStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    constexpr int kMaxDepth = 4;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Entries directly in the folder have depth 0, so files at depth 4 are still examined, but
        // folders there are not entered.
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        const std::string name = it->path().filename().string();
        const long pid = TemporaryPid(name);
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        // A live process may be writing it at this moment.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rmEc;
        if (fs::remove(it->path(), rmEc)) {
            ++removed;
            Log::Info("Removed the stale temporary file " + it->path().string());
        }
    }
    return removed;
}

bool FileUtil::WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    if (file.empty() || !file.has_filename()) {
        Log::Error("Cannot write file: bad path \"" + file.string() + "\"");
        return false;
    }
    const fs::path parent = file.parent_path();
    if (!parent.empty() && !EnsureDirectory(parent)) {
        Log::Error("Cannot write " + file.string() + ": cannot create folder " + parent.string());
        return false;
    }
    const fs::path temp = TempNameFor(file);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write " + file.string() + ": " + ErrnoText(errno));
        return false;
    }
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("Cannot write " + file.string() + ": " + ErrnoText(err));
        return false;
    };
    if (!WriteAll(fd, bytes)) return fail(errno);
    // The data must reach storage before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd) != 0) return fail(errno);
    int closed = ::close(fd);
    // Cleared even when close failed, so that fail does not close the number again.
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail(errno);
    // Make the rename itself durable.
    StorageSync::FolderChanged(parent);
    return true;
}

bool FileUtil::EnsureDirectory(const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

bool FileUtil::RemoveFile(const fs::path& file) {
    std::error_code ec;
    // Looks at the link itself, so a dangling link is still removed. A missing path may set ec as
    // well, so not_found is tested first.
    fs::file_status st = fs::symlink_status(file, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (ec || fs::is_directory(st)) return false;
    fs::remove(file, ec);
    return !ec;
}

bool FileUtil::IsInside(const fs::path& folder, const fs::path& candidate) {
    if (folder.empty() || candidate.empty()) return false;
    const fs::path base = Resolve(folder);
    const fs::path target = Resolve(candidate.is_absolute() ? candidate : folder / candidate);
    if (base.empty() || target.empty()) return false;
    auto b = base.begin();
    auto t = target.begin();
    // Compares whole path elements: "/data/saves2" is not inside "/data/saves", though the text
    // starts alike. A target that runs out of elements early, or ends exactly at base, gives
    // false.
    for (; b != base.end(); ++b, ++t) {
        if (t == target.end() || *b != *t) return false;
    }
    return t != target.end();
}

} // namespace hideout
