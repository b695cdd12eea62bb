/*
 * Checks which folder DataFolder picks from an override, XDG_DATA_HOME, HOME and the current
 * directory, and that asking for the path creates it. These inputs and DataFolder's own state
 * belong to the whole process, so scope objects put the environment and directory back, and the
 * tests reset DataFolder before and after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace hideout {
namespace {
namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied before the change, as the pointer from getenv may not survive it.
    // Unset and empty stay apart: nullopt removes the variable, while "" sets it to nothing.
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive this
    // object. The callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Moves the process into a folder for one scope, so relative paths resolve there.
class CurrentDir {
public:
    explicit CurrentDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~CurrentDir() { fs::current_path(old_); }

private:
    fs::path old_;
};

// "@" at the start of a value stands for the test folder.
struct PrecedenceCase {
    const char* name;
    std::optional<std::string> overrideDir, xdg, home;
    std::string expected;
};

class DataFolderPrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {
protected:
    void SetUp() override { DataFolder::ResetForTests(); }
    void TearDown() override { DataFolder::ResetForTests(); }
};

// "@/xdg" becomes the test folder's path followed by "/xdg"; nullopt, "" and "rel" come back
// unchanged. Strings are joined because the path operator would drop the test folder before
// "/xdg".
std::optional<std::string> Expand(const std::optional<std::string>& v, const fs::path& tmp) {
    if (!v || v->rfind('@', 0) != 0) return v;
    return tmp.string() + v->substr(1);
}

TEST_P(DataFolderPrecedenceTest, PicksFolderAndCreatesIt) {
    const PrecedenceCase& c = GetParam();
    test::TempDir tmp;
    fs::create_directories(tmp / "cwd");
    // Declared after tmp, so the process leaves this folder before tmp is destroyed.
    CurrentDir cwd(tmp / "cwd");
    EnvVar xdg("XDG_DATA_HOME", Expand(c.xdg, tmp.path()));
    EnvVar home("HOME", Expand(c.home, tmp.path()));
    if (auto o = Expand(c.overrideDir, tmp.path())) DataFolder::SetOverride(fs::path(*o));

    const fs::path expected = *Expand(c.expected, tmp.path());
    EXPECT_EQ(DataFolder::Path(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
}

// The order is override, absolute XDG_DATA_HOME, HOME, then the current directory. An override is
// used as given, with no "hideout" added.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderPrecedenceTest,
    ::testing::Values(PrecedenceCase{"OverrideWins", "@/over", "@/xdg", "@/home", "@/over"},
                      PrecedenceCase{"RelativeOverrideMadeAbsolute", "rel", "@/xdg", "@/home", "@/cwd/rel"},
                      PrecedenceCase{"Xdg", std::nullopt, "@/xdg", "@/home", "@/xdg/hideout"},
                      PrecedenceCase{"XdgRelativeIgnored", std::nullopt, "xdg", "@/home", "@/home/.local/share/hideout"},
                      PrecedenceCase{"XdgEmptyIgnored", std::nullopt, "", "@/home", "@/home/.local/share/hideout"},
                      PrecedenceCase{"Home", std::nullopt, std::nullopt, "@/home", "@/home/.local/share/hideout"},
                      PrecedenceCase{"NeitherSet", std::nullopt, std::nullopt, std::nullopt, "@/cwd/hideout-data"},
                      PrecedenceCase{"HomeEmpty", std::nullopt, std::nullopt, "", "@/cwd/hideout-data"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Path is read before the override is cleared, so an earlier answer must not stick.
TEST(DataFolderTest, ClearingOverrideFallsBackToEnvironment) {
    DataFolder::ResetForTests();
    test::TempDir tmp;
    EnvVar xdg("XDG_DATA_HOME", tmp.path().string());
    DataFolder::SetOverride(tmp / "over");
    EXPECT_EQ(DataFolder::Path(), tmp / "over");
    DataFolder::SetOverride(std::nullopt);
    EXPECT_EQ(DataFolder::Path(), tmp / "hideout");
    DataFolder::ResetForTests();
}

TEST(DataFolderTest, LogsErrorWhenFolderCannotBeCreated) {
    DataFolder::ResetForTests();
    test::TempDir tmp;
    // A regular file as the parent makes creation fail for root too. Path still returns the wanted
    // folder and logs one error naming it.
    std::ofstream(tmp / "file") << "x";
    DataFolder::SetOverride(tmp / "file" / "data");
    Log::Capture cap;
    EXPECT_EQ(DataFolder::Path(), tmp / "file" / "data");
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(cap.Lines()[0].text.find((tmp / "file" / "data").string()), std::string::npos);
    DataFolder::ResetForTests();
}

} // namespace
} // namespace hideout
