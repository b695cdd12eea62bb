/*
 * Checks a process-wide store of typed preferences that lives in memory and reaches its JSON file
 * only through Save. The fixture points the store at a file in a temporary folder and resets the
 * shared state around each of its tests. From there the tests follow values out to disk and back,
 * then feed in failing writes, corrupt files, unreadable files and refused values. Messages are
 * checked through a Log::Capture, which has to exist before the call whose messages it should
 * hold. The last test leaves the store aside and checks the clearing of stale temporary files in
 * the data folder.
 */
#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"

#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "support/TempDir.h"

namespace hideout {
namespace {
namespace fs = std::filesystem;

// The level must match exactly, so an error is not counted as a warning, and the text only has to
// contain the given part.
int CountLevel(const Log::Capture& cap, LogLevel level, const std::string& part) {
    int n = 0;
    for (const auto& l : cap.Lines())
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
}

// The store and the data folder are static state shared by the whole test program, so both are
// reset before and after a test; otherwise values would leak from one into the next.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        DataFolder::ResetForTests();
        // The file does not exist yet. Loading it gives an empty store and sets the path that a
        // later Save writes to.
        PlayerPrefs::Load(file_);
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        DataFolder::ResetForTests();
    }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before a test loads it.
    void WriteFile(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

    test::TempDir tmp_;
    // Built from tmp_, which must therefore stay declared before it.
    fs::path file_ = tmp_ / "prefs.json";
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndLoadWithTheirTypes) {
    PlayerPrefs::SetInt("Min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("Max", std::numeric_limits<int>::max());
    // 0.1f has no exact binary form, so the equality check after loading demands that the text in
    // the file carries enough digits to give back the same float.
    PlayerPrefs::SetFloat("Tenth", 0.1f);
    PlayerPrefs::SetFloat("Big", -3.4e38f);
    PlayerPrefs::SetString("Text", "quote \" slash \\ newline \n \xc3\xa9");
    PlayerPrefs::SetString("Empty", "");
    PlayerPrefs::SetInt("Replaced", 1);
    // A later write replaces the type as well as the value; the integer 1 must not survive beside
    // the string.
    PlayerPrefs::SetString("Replaced", "now a string");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Clears the values in memory, so what is read below can only come from the file.
    PlayerPrefs::ResetForTests();
    PlayerPrefs::Load(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Big"), -3.4e38f);
    EXPECT_EQ(PlayerPrefs::GetString("Text"), "quote \" slash \\ newline \n \xc3\xa9");
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    // A stored empty string is a value, not a missing key, so the default is not used.
    EXPECT_EQ(PlayerPrefs::GetString("Empty", "def"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Replaced"), "now a string");
    EXPECT_EQ(PlayerPrefs::GetInt("Replaced", -1), -1);
}

TEST_F(PlayerPrefsTest, FileHasTheDocumentedShape) {
    PlayerPrefs::SetInt("A", 3);
    PlayerPrefs::SetFloat("B", 0.5f);
    PlayerPrefs::SetString("C", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto text = FileUtil::ReadFile(file_);
    ASSERT_TRUE(text);
    // Both sides are parsed before comparing, so spacing and key order do not matter. 0.5 is exact
    // in binary and compares equal.
    EXPECT_EQ(nlohmann::json::parse(*text), nlohmann::json::parse(R"({"version":1,"values":{
        "A":{"int":3},"B":{"float":0.5},"C":{"string":"x"}}})"));
}

TEST_F(PlayerPrefsTest, MissingKeyOrOtherTypeGivesTheReadersDefault) {
    PlayerPrefs::SetInt("I", 7);
    PlayerPrefs::SetFloat("F", 2.5f);
    PlayerPrefs::SetString("S", "s");
    EXPECT_EQ(PlayerPrefs::GetInt("Nope"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Nope", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("Nope", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Nope", "d"), "d");
    // Nothing is converted between types: the stored 2.5 read as an integer gives the default 4,
    // not 2.
    EXPECT_EQ(PlayerPrefs::GetInt("F", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("S", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("I", 4.5f), 4.5f);
    EXPECT_EQ(PlayerPrefs::GetString("I", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("Nope"));
    // HasKey looks at the key alone, whatever type its value has.
    EXPECT_TRUE(PlayerPrefs::HasKey("F"));
}

TEST_F(PlayerPrefsTest, OnlySaveWritesAndLoadDropsUnsavedChanges) {
    int saves = 0;
    PlayerPrefs::SetSaveListener([&] { ++saves; });
    PlayerPrefs::SetInt("Kept", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 1);
    // The value can be read back already, yet no file exists until Save is called.
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(saves, 1);

    PlayerPrefs::SetInt("Unsaved", 2);
    PlayerPrefs::DeleteKey("Kept");
    EXPECT_FALSE(PlayerPrefs::HasKey("Kept"));
    // Loading replaces what is in memory with the file's content, which undoes the unsaved write
    // and the unsaved delete alike.
    PlayerPrefs::Load(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Unsaved"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Kept"));
    // Saving the emptied store writes that emptiness out, so the load that follows does not bring
    // "Kept" back.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(saves, 2);
    PlayerPrefs::Load(file_);
    EXPECT_FALSE(PlayerPrefs::HasKey("Kept"));
    std::vector<fs::path> left(fs::directory_iterator(tmp_.path()), fs::directory_iterator{});
    // The preferences file must be the only entry in the folder, so saving may leave no temporary
    // file behind.
    EXPECT_EQ(left, std::vector<fs::path>{file_});
}

using test::FileSizeLimit;

enum class SaveFailure { ReadOnlyFolder, DiskFull };

class PlayerPrefsSaveFailureTest : public PlayerPrefsTest, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(PlayerPrefsSaveFailureTest, ReturnsFalseKeepsOldFileAndSkipsListener) {
    const bool readOnly = GetParam() == SaveFailure::ReadOnlyFolder;
    // Root may write into a read-only folder, so the save would succeed and the case would prove
    // nothing.
    if (readOnly && ::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    PlayerPrefs::SetInt("A", 1);
    // Leaves a good file with A = 1, against which the failed save is compared.
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto old = FileUtil::ReadFile(file_);
    int saves = 0;
    PlayerPrefs::SetSaveListener([&] { ++saves; });
    PlayerPrefs::SetInt("A", 2);
    // Makes the new content much longer than the old file, so that it cannot fit under the size
    // limit set below.
    PlayerPrefs::SetString("Long", std::string(4096, 'x'));
    Log::Capture cap;
    bool ok = true;
    if (readOnly) {
        // Read and execute without write: existing files can still be opened, but no new one can
        // be made in the folder.
        fs::permissions(tmp_.path(), fs::perms::owner_read | fs::perms::owner_exec);
        ok = PlayerPrefs::Save();
        // Given back before the checks, since the folder must be writable again for its files to
        // be removed at the end.
        fs::permissions(tmp_.path(), fs::perms::owner_all);
    } else {
        // The limit lasts only for this block. It equals the size of the old file, so the write
        // breaks off partway through the longer content.
        FileSizeLimit limit(old->size());
        ok = PlayerPrefs::Save();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(saves, 0);
    EXPECT_GE(CountLevel(cap, LogLevel::Error, file_.string()), 1);
    EXPECT_EQ(FileUtil::ReadFile(file_), old);
    std::vector<fs::path> left(fs::directory_iterator(tmp_.path()), fs::directory_iterator{});
    EXPECT_EQ(left, std::vector<fs::path>{file_});
    // A failed save does not roll back memory; the new value stays and can be saved later.
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerPrefsSaveFailureTest, ::testing::Values(SaveFailure::ReadOnlyFolder, SaveFailure::DiskFull),
                         [](const auto& paramInfo) {
                             // The text becomes part of the test's name, where only letters and
                             // digits are sound.
                             return std::string(paramInfo.param == SaveFailure::DiskFull ? "DiskFull" : "ReadOnlyFolder");
                         });

TEST_F(PlayerPrefsTest, SaveIntoAFileInsteadOfAFolderFails) {
    std::ofstream(tmp_ / "blocker") << "x";
    // The parent of the path is a regular file, so no folder can be made there. This fails for
    // root as well, which the read-only case cannot offer.
    PlayerPrefs::Load(tmp_ / "blocker" / "prefs.json");
    PlayerPrefs::SetInt("A", 1);
    Log::Capture cap;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_GE(CountLevel(cap, LogLevel::Error, "prefs.json"), 1);
}

// The name becomes the test's suffix and the text the file's whole content. As a C string the text
// ends at its first NUL, so the case of a NUL byte has a test of its own.
struct CorruptCase {
    const char* name;
    const char* text;
};

class PlayerPrefsCorruptTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, WarnsOnceReadsEmptyKeepsCopyAndSavesAgain) {
    const std::string text = GetParam().text;
    WriteFile(text);
    fs::path aside = file_;
    // Appends to the file name without a separator, giving "prefs.json.corrupt".
    aside += ".corrupt";
    {
        Log::Capture cap;
        PlayerPrefs::Load(file_);
        EXPECT_FALSE(PlayerPrefs::HasKey("A"));
        EXPECT_EQ(PlayerPrefs::GetInt("A", -5), -5);
        EXPECT_EQ(CountLevel(cap, LogLevel::Warning, file_.string()), 1);
        // Together with the count above this means a single message in all: one warning and
        // nothing at another level.
        EXPECT_EQ(cap.Lines().size(), 1u);
    }
    EXPECT_EQ(FileUtil::ReadFile(aside), text);
    PlayerPrefs::SetInt("B", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The new save makes a fresh preferences file and must leave the copy of the damaged one
    // alone.
    EXPECT_EQ(FileUtil::ReadFile(aside), text);

    Log::Capture cap;
    PlayerPrefs::Load(file_);
    // The second load finds the file written by Save and has nothing to report.
    EXPECT_TRUE(cap.Lines().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("B"), 2);
}

// A known type holding the wrong kind of value condemns the whole file, not just that entry. The
// numbers sit just outside what fits: 2147483648 is one above the largest int, -2147483649 one
// below the smallest, and 1e39 exceeds the largest float of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerPrefsCorruptTest,
                         ::testing::Values(CorruptCase{"Garbage", "\x01\x02 not json at all"}, CorruptCase{"Empty", ""},
                                           CorruptCase{"Truncated", R"({"version":1,"values":{"A":{"int":3})"},
                                           CorruptCase{"NotAnObject", R"([1,2,3])"},
                                           CorruptCase{"WrongVersion", R"({"version":2,"values":{"A":{"int":3}}})"},
                                           CorruptCase{"NoVersion", R"({"values":{"A":{"int":3}}})"},
                                           CorruptCase{"ValuesNotAnObject", R"({"version":1,"values":[]})"},
                                           CorruptCase{"IntHoldsString", R"({"version":1,"values":{"A":{"int":"3"}}})"},
                                           CorruptCase{"IntHoldsFraction", R"({"version":1,"values":{"A":{"int":1.5}}})"},
                                           CorruptCase{"FloatHoldsString", R"({"version":1,"values":{"A":{"float":"x"}}})"},
                                           CorruptCase{"StringHoldsNumber", R"({"version":1,"values":{"A":{"string":1}}})"},
                                           CorruptCase{"IntTooLarge", R"({"version":1,"values":{"A":{"int":2147483648}}})"},
                                           CorruptCase{"IntTooSmall", R"({"version":1,"values":{"A":{"int":-2147483649}}})"},
                                           CorruptCase{"FloatOutOfRange", R"({"version":1,"values":{"A":{"float":1e39}}})"},
                                           CorruptCase{"BadUtf8", "{\"version\":1,\"values\":{\"A\":{\"string\":\"\xff\"}}}"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PlayerPrefsTest, BadEntriesInAValidFileAreSkipped) {
    // B has an unknown type, C is not an object and D names two types at once; these cost only the
    // entry. E and F are good: a whole number is accepted as a float, and F is the smallest int.
    WriteFile(R"({"version":1,"values":{"A":{"int":1},"B":{"bool":true},"C":5,"D":{"int":1,"float":2},
                  "E":{"float":-2},"F":{"int":-2147483648}}})");
    Log::Capture cap;
    PlayerPrefs::Load(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("E"), -2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("F"), std::numeric_limits<int>::min());
    for (const char* key : {"B", "C", "D"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // One warning for each of B, C and D.
    EXPECT_EQ(CountLevel(cap, LogLevel::Warning, file_.string()), 3);
    EXPECT_FALSE(fs::exists(tmp_ / "prefs.json.corrupt"));
}

TEST_F(PlayerPrefsTest, RefusesNonFiniteFloatsAndInvalidText) {
    PlayerPrefs::SetFloat("F", 1.25f);
    PlayerPrefs::SetString("S", "ok");
    Log::Capture cap;
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        PlayerPrefs::SetFloat("F", bad);
    PlayerPrefs::SetFloat("New", std::nanf(""));
    // A lone first byte of a two-byte UTF-8 sequence; the key on the next line uses a byte that
    // never occurs in UTF-8.
    PlayerPrefs::SetString("S", "\xc3");
    PlayerPrefs::SetInt("\xff", 1);
    // Three from the loop, then one each for "New", the bad text and the bad key.
    EXPECT_EQ(CountLevel(cap, LogLevel::Warning, "PlayerPrefs"), 6);
    // A refused write leaves the earlier value in place rather than clearing it.
    EXPECT_EQ(PlayerPrefs::GetFloat("F"), 1.25f);
    EXPECT_FALSE(PlayerPrefs::HasKey("New"));
    EXPECT_EQ(PlayerPrefs::GetString("S"), "ok");
    EXPECT_FALSE(PlayerPrefs::HasKey("\xff"));
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, WithoutLoadUsesPrefsFileInDataFolder) {
    WriteFile(R"({"version":1,"values":{"Volume":{"int":80}}})");
    // Forgets the path that SetUp loaded, so the first read has to find the file by itself.
    PlayerPrefs::ResetForTests();
    DataFolder::SetOverride(tmp_.path());
    EXPECT_EQ(PlayerPrefs::GetInt("Volume"), 80);
    EXPECT_EQ(PlayerPrefs::FilePath(), file_);
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

// The JSON reader stops at a NUL byte: a file with one used to read as whatever came before it.
TEST_F(PlayerPrefsTest, ANulByteMakesTheFileCorrupt) {
    // The JSON part is 38 bytes long, so the NUL is byte 39 counted from one, as the message
    // reports it. Adding it as a char keeps it; as a string literal it would count as empty.
    const std::string text = std::string(R"({"version":1,"values":{"A":{"int":3}}})") + '\0' + "garbage";
    WriteFile(text);
    Log::Capture cap;
    PlayerPrefs::Load(file_);
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_EQ(CountLevel(cap, LogLevel::Warning, "a NUL byte at byte 39"), 1);
    fs::path aside = file_;
    aside += ".corrupt";
    EXPECT_EQ(FileUtil::ReadFile(aside), text);
}

// A sound file that cannot be read now is not damaged: it stays where it is, the run uses the
// defaults and no save writes over it.
TEST_F(PlayerPrefsTest, AnUnreadableFileIsLeftInPlaceAndNotOverwritten) {
    // A folder standing where the file should be cannot be read as a file by any user, so this
    // case also works for root.
    std::vector<std::function<void()>> makeUnreadable = {[&] { fs::create_directory(file_); }};
    // Permissions do not hold back root, who runs CI.
    if (::geteuid() != 0) {
        makeUnreadable.push_back([&] {
            WriteFile(R"({"version":1,"values":{"A":{"int":3}}})");
            fs::permissions(file_, fs::perms::none);
        });
    }
    for (auto& make : makeUnreadable) {
        make();
        {
            Log::Capture cap;
            PlayerPrefs::Load(file_);
            EXPECT_EQ(PlayerPrefs::GetInt("A", 7), 7);
            EXPECT_EQ(CountLevel(cap, LogLevel::Warning, "cannot be read"), 1);
            // The load must not call the file corrupt, because that would go with moving it aside.
            EXPECT_EQ(CountLevel(cap, LogLevel::Warning, "corrupt"), 0);
            PlayerPrefs::SetInt("A", 9);
            // The value was accepted in memory, but the save is refused so that the content that
            // could not be read is not lost.
            EXPECT_FALSE(PlayerPrefs::Save());
            EXPECT_EQ(CountLevel(cap, LogLevel::Error, "is not written over"), 1);
        }
        EXPECT_TRUE(fs::exists(file_));
        EXPECT_FALSE(fs::exists(tmp_ / "prefs.json.corrupt"));
        std::error_code ec;
        // Restores the rights so the entry can be removed and the next case can build its own at
        // the same path. The error code keeps a failure here from throwing.
        fs::permissions(file_, fs::perms::owner_all, ec);
        fs::remove_all(file_);
    }
}

// Messages quote keys from the file escaped and short.
TEST_F(PlayerPrefsTest, KeysInMessagesAreEscapedAndShortened) {
    const std::string longKey(100000, 'k');
    // The raw string leaves the escape to the JSON reader, which turns it into a real control
    // character in the key. The message has to show it escaped again.
    WriteFile(R"({"version":1,"values":{"\u001b[2J":{"bool":true},")" + longKey + R"(":{"bool":true}}})");
    Log::Capture cap;
    PlayerPrefs::Load(file_);
    ASSERT_EQ(cap.Lines().size(), 2u);
    EXPECT_NE(cap.Lines()[0].text.find("skipped \"\\u001b[2J\""), std::string::npos) << cap.Lines()[0].text;
    // The key alone has 100000 bytes, so a message under 400 can hold only its beginning; the next
    // check wants the full length stated.
    EXPECT_LT(cap.Lines()[1].text.size(), 400u);
    EXPECT_NE(cap.Lines()[1].text.find("... (100000 bytes)"), std::string::npos);
}

// A run killed between writing and renaming leaves ".<name>.tmp-<pid>-<n>-<salt>"; the next start
// removes those of processes that are gone, and nothing else.
TEST(DataFolderStart, RemovesStaleTemporaryFilesOfDeadProcessesOnly) {
    test::TempDir tmp;
    // The child exits at once and is waited for, which gives a process id known to have ended.
    // Until the wait it would still exist as a zombie.
    const pid_t dead = ::fork();
    // Leaves without running the exit handlers and buffer flushes the child inherited from the
    // test program.
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    fs::create_directories(tmp / "ColorPicker" / "abc");
    const std::string deadName = ".prefs.json.tmp-" + std::to_string(dead) + "-0-12345";
    // One lies in the folder itself and one two levels down, so the clearing has to go into
    // subfolders.
    const fs::path stale[] = {tmp / deadName,
                              tmp / "ColorPicker" / "abc" / ("." + std::string("x.bin.tmp-") + std::to_string(dead) + "-3-9")};
    // Each of the last three breaks the pattern in one way: no leading dot, no number for the
    // process, or no temporary suffix at all.
    const fs::path kept[] = {tmp / ".prefs.json.tmp-1-0-12345",                                // a live process
                             tmp / (".prefs.json.tmp-" + std::to_string(::getpid()) + "-0-1"), // this one
                             tmp / "prefs.json.tmp-99999999-0-1", tmp / ".prefs.json.tmp-x-0-1", tmp / "prefs.json"};
    for (const auto& f : stale) std::ofstream(f) << "half";
    for (const auto& f : kept) std::ofstream(f) << "keep";
    DataFolder::ResetForTests();
    DataFolder::SetOverride(tmp.path());
    // Asking for the path is what sets off the clearing, so the files and the override must be in
    // place before this call.
    DataFolder::Path();
    for (const auto& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    // Drops the override, which would otherwise point later tests at a folder that is gone.
    DataFolder::ResetForTests();
}

} // namespace
} // namespace hideout
