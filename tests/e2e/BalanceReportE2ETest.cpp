#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunHideout.h"
#include "platform/core/FileUtil.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

std::string Read(const std::filesystem::path& file) { return FileUtil::ReadFile(file).value_or(""); }

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::vector<std::string> Levels() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator("assets/levels"))
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    return out;
}

// A tiny run writes the page: the win-rate chart, and a top view of every level drawn by the
// renderer with the deaths and shots over it.
TEST(BalanceReport, ATinyRunWritesTheChartAndATopViewPerLevel) {
    TempDir dir;
    const RunResult run = RunProgram(HIDEOUT_BALANCE_BINARY, {"--matches", "2", "--jobs", "2", "--strategy", "idle in the open",
                                                              "--strategy", "pose only", "--report",
                                                              (dir / "report").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string page = Read(dir / "report/index.html");
    EXPECT_EQ(Count(page, "id=\"win-chart\""), 1u);
    EXPECT_EQ(Count(page, "<rect x=\"110\""), Levels().size() * 2); // a bar per level and strategy
    EXPECT_EQ(Count(page, "class=\"top-view\""), Levels().size());
    EXPECT_GT(Count(page, "deaths</title>"), 0u); // the idle players die
    EXPECT_GT(Count(page, "shots</title>"), 0u);
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Count(page, "<image href=\"top-" + level + ".png\""), 1u);
        const std::string png = Read(dir / "report" / ("top-" + level + ".png"));
        ASSERT_GT(png.size(), 1000u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    EXPECT_EQ(Count(page, "<tr><td>"), Levels().size() * 2); // the table of contributions
    EXPECT_NE(run.output.find("pose  paint    env  enemy  place  score"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("report: "), std::string::npos);
}

// Without GL the top view is the level file's floor and props, drawn in the page.
TEST(BalanceReport, WithoutGlTheLevelIsDrawnFromItsFile) {
    TempDir dir;
    setenv("SDL_VIDEODRIVER", "dummy", 1); // no GL context can be made
    const RunResult run = RunProgram(HIDEOUT_BALANCE_BINARY, {"--matches", "1", "--level", "House", "--strategy", "idle in the open",
                                                              "--report", (dir / "report").string()});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string page = Read(dir / "report/index.html");
    EXPECT_EQ(Count(page, "class=\"top-view\""), 1u);
    EXPECT_EQ(Count(page, "<image href="), 0u);
    EXPECT_NE(page.find("outline from the level file"), std::string::npos);
    EXPECT_GT(Count(page, "<title>Wall"), 5u); // the House's walls, by name
    EXPECT_FALSE(std::filesystem::exists(dir / "report/top-House.png"));
}

// A folder the report cannot go to is refused before any match is played, and nothing is made.
TEST(BalanceReport, ABadFolderIsRefusedAtTheStart) {
    TempDir dir;
    std::ofstream(dir / "file") << "x";
    std::filesystem::create_directory(dir / "locked");
    chmod((dir / "locked").c_str(), 0500);
    struct Case {
        std::filesystem::path folder;
        const char* why;
    };
    const Case cases[] = {
        {dir / "missing/report", "No such file or directory"},
        {dir / "file", "Not a directory"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const RunResult run = RunProgram(HIDEOUT_BALANCE_BINARY, {"--matches", "1", "--level", "House", "--report", c.folder.string()});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(" of 6 matches"), std::string::npos) << "matches were played";
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // A folder we may not write in (root may write anywhere).
    if (geteuid() != 0) {
        const RunResult run =
            RunProgram(HIDEOUT_BALANCE_BINARY, {"--matches", "1", "--level", "House", "--report", (dir / "locked/report").string()});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("Permission denied"), std::string::npos) << run.output;
    }
    chmod((dir / "locked").c_str(), 0700);
}

} // namespace
} // namespace hideout::test
