#include "platform/core/FileUtil.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <system_error>
#include <unistd.h>

#include "platform/core/Log.h"

namespace hideout {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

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

fs::path TempNameFor(const fs::path& file) {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = [] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }();
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string at -O2.
    std::string name(1, '.');
    name += file.filename().string();
    name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(salt % 1000000007ull);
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
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

} // namespace

std::optional<std::string> FileUtil::ReadFile(const fs::path& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    // Count what is read rather than trusting the size up front: the file may grow meanwhile.
    while (in) {
        in.read(buffer, sizeof buffer);
        std::streamsize n = in.gcount();
        if (n <= 0) break;
        if (bytes.size() + static_cast<std::uintmax_t>(n) > maxBytes) {
            Log::Warning("Refusing to read " + file.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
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
    if (::fsync(fd) != 0) return fail(errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail(errno);
    // Make the rename itself durable; failing here does not undo the write.
    int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
    for (; b != base.end(); ++b, ++t) {
        if (t == target.end() || *b != *t) return false;
    }
    return t != target.end();
}

} // namespace hideout
