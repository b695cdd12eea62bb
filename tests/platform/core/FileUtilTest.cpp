/*
 * Checks FileUtil against a real file system inside temporary folders. Test files are prepared and
 * listed with the helpers here, not with the code under test. The failure table compares a folder
 * before and after a write that must fail, and the path table checks IsInside against relative
 * paths, dot segments and symbolic links.
 */
#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace hideout {
namespace {
namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on. Binary mode keeps them as given.
void WriteRaw(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Sorted because directory iteration has no set order, and the callers compare whole lists.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One error line is enough; other lines and their number do not matter.
bool LoggedError(const Log::Capture& cap) {
    for (const auto& l : cap.Lines())
        if (l.level == LogLevel::Error) return true;
    return false;
}

using test::FileSizeLimit;

TEST(FileUtilTest, ReadFileReturnsExactBytesUpToTheCap) {
    test::TempDir tmp;
    // The length is given because the text holds a zero byte, where a plain literal would end
    // after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    WriteRaw(tmp / "f.bin", bytes);
    EXPECT_EQ(FileUtil::ReadFile(tmp / "f.bin"), bytes);
    EXPECT_EQ(FileUtil::ReadFile(tmp / "f.bin", 6), bytes);
    // The cap includes its own value: 6 bytes pass a cap of 6, and a cap of 5 gives nullopt, not
    // the first 5 bytes. An empty file gives an empty string, which is how it differs from a
    // missing one.
    EXPECT_EQ(FileUtil::ReadFile(tmp / "f.bin", 5), std::nullopt);
    WriteRaw(tmp / "empty", "");
    EXPECT_EQ(FileUtil::ReadFile(tmp / "empty"), std::string());
    EXPECT_EQ(FileUtil::ReadFile(tmp / "missing"), std::nullopt);
    EXPECT_EQ(FileUtil::ReadFile(tmp.path()), std::nullopt);
}

TEST(FileUtilTest, WriteFileAtomicCreatesFoldersReplacesAndLeavesNoTemp) {
    test::TempDir tmp;
    const fs::path file = tmp / "a" / "b" / "out.txt";
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, "first, longer content"));
    // Shorter than the first text, so any tail left from it would show in the read below. The
    // folder listing then proves that no temporary file stays behind.
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, "second"));
    EXPECT_EQ(FileUtil::ReadFile(file), "second");
    EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"out.txt"});
}

struct WriteFailureCase {
    const char* name;
    // Prepares the folder; returns the target to write.
    std::function<fs::path(const fs::path& dir)> setup;
    // Set where the failure comes from permission bits, which root can ignore.
    bool needsNonRoot;
    bool limitFileSize;
};

class WriteFailureTest : public ::testing::TestWithParam<WriteFailureCase> {};

// The order matters: setup builds the starting state, the snapshots are taken from it, and the log
// is captured only from then on. After the failed write the folder's entries and the target's
// content must equal the snapshots.
TEST_P(WriteFailureTest, FailsLogsAndLeavesFolderAsItWas) {
    const WriteFailureCase& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    test::TempDir tmp;
    const fs::path dir = tmp / "d";
    fs::create_directories(dir);
    const fs::path target = c.setup(dir);
    const auto before = Entries(dir);
    // Holds nullopt where the target cannot be read as a file, as when it is a folder. The last
    // check then means that it is still unreadable.
    const auto oldContent = FileUtil::ReadFile(target);
    Log::Capture cap;
    bool ok = true;
    {
        // Lives only in this block, so the limit covers the write and not the checks or their
        // output. The 4096 bytes written go well past the limit of 16.
        std::optional<FileSizeLimit> limit;
        if (c.limitFileSize) limit.emplace(16);
        ok = FileUtil::WriteFileAtomic(target, std::string(4096, 'x'));
    }
    // Gives the owner write access again after the read-only case, without which nothing in the
    // folder could be deleted.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LoggedError(cap));
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(FileUtil::ReadFile(target), oldContent);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFailureTest,
                         ::testing::Values(WriteFailureCase{"ParentIsAFile",
                                                            [](const fs::path& d) {
                                                                WriteRaw(d / "file", "x");
                                                                return d / "file" / "out.txt";
                                                            },
                                                            false, false},
                                           WriteFailureCase{"TargetIsAFolder",
                                                            [](const fs::path& d) {
                                                                fs::create_directories(d / "out.txt" / "inner");
                                                                return d / "out.txt";
                                                            },
                                                            false, false},
                                           WriteFailureCase{"DiskFullKeepsOldFile",
                                                            [](const fs::path& d) {
                                                                WriteRaw(d / "out.txt", "old");
                                                                return d / "out.txt";
                                                            },
                                                            false, true},
                                           WriteFailureCase{"ReadOnlyFolderKeepsOldFile",
                                                            [](const fs::path& d) {
                                                                WriteRaw(d / "out.txt", "old");
                                                                fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                                                                return d / "out.txt";
                                                            },
                                                            true, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Both calls judge the end state: an existing folder and an already missing file count as success.
// EnsureDirectory fails below a regular file and on an empty path, and RemoveFile refuses a folder
// and leaves it in place.
TEST(FileUtilTest, EnsureDirectoryAndRemoveFile) {
    test::TempDir tmp;
    EXPECT_TRUE(FileUtil::EnsureDirectory(tmp / "x" / "y"));
    EXPECT_TRUE(fs::is_directory(tmp / "x" / "y"));
    EXPECT_TRUE(FileUtil::EnsureDirectory(tmp / "x" / "y"));
    WriteRaw(tmp / "f", "1");
    EXPECT_FALSE(FileUtil::EnsureDirectory(tmp / "f" / "sub"));
    EXPECT_FALSE(FileUtil::EnsureDirectory(""));

    EXPECT_TRUE(FileUtil::RemoveFile(tmp / "f"));
    EXPECT_FALSE(fs::exists(tmp / "f"));
    EXPECT_TRUE(FileUtil::RemoveFile(tmp / "f"));
    EXPECT_FALSE(FileUtil::RemoveFile(tmp / "x"));
    EXPECT_TRUE(fs::is_directory(tmp / "x"));
}

struct InsideCase {
    const char* folder;    // relative to the test folder
    const char* candidate; // "@" at the start stands for the test folder; otherwise used as is
    bool inside;
};

class IsInsideTest : public ::testing::TestWithParam<InsideCase> {};

// Of the three links, out-link leads out of base, in-link leads to a folder within it, and
// base-link is a second name for base itself. The candidates are never created, so the answer must
// not depend on the file existing.
TEST_P(IsInsideTest, Decides) {
    const InsideCase& c = GetParam();
    test::TempDir tmp;
    fs::create_directories(tmp / "base" / "sub");
    fs::create_directories(tmp / "outside");
    fs::create_directory_symlink(tmp / "outside", tmp / "base" / "out-link");
    fs::create_directory_symlink(tmp / "base" / "sub", tmp / "base" / "in-link");
    fs::create_directory_symlink(tmp / "base", tmp / "base-link");
    std::string cand = c.candidate;
    // Joined as strings, since the path operator would take "/base/a.png" as absolute and drop the
    // test folder. This also keeps dots and trailing slashes for IsInside to deal with.
    const fs::path candidate = cand.rfind('@', 0) == 0 ? fs::path(tmp.path().string() + cand.substr(1)) : fs::path(cand);
    EXPECT_EQ(FileUtil::IsInside(tmp / c.folder, candidate), c.inside) << c.folder << " / " << c.candidate;
}

// Relative candidates count from the folder, so "a.png" is inside. The folder itself is not
// inside, however it is written, and "basement" shows that a shared string prefix is not enough.
// Links are followed on both sides: out-link is outside although its entry lies in base, and base
// and base-link match each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsInsideTest,
    ::testing::Values(InsideCase{"base", "@/base/a.png", true}, InsideCase{"base", "@/base/sub/new/deeper.png", true},
                      InsideCase{"base", "a.png", true}, InsideCase{"base", "sub/../a.png", true},
                      InsideCase{"base", "@/base/./sub/", true}, InsideCase{"base/", "@/base/a.png", true},
                      InsideCase{"base", "@/base", false}, InsideCase{"base", "@/base/", false},
                      InsideCase{"base", "@/base/sub/..", false}, InsideCase{"base", "../outside/a.png", false},
                      InsideCase{"base", "@/base/../outside/a.png", false}, InsideCase{"base", "sub/../../base-x/a.png", false},
                      InsideCase{"base", "@/basement/a.png", false}, InsideCase{"base", "/etc/passwd", false},
                      InsideCase{"base", "", false}, InsideCase{"base", "out-link/a.png", false},
                      InsideCase{"base", "out-link", false}, InsideCase{"base", "in-link/a.png", true},
                      InsideCase{"base-link", "@/base/a.png", true}, InsideCase{"base", "@/base-link/a.png", true}));

} // namespace
} // namespace hideout
