/*
 * Checks that each level file on disk appears by its stem in what `--list-scenes` prints, so an
 * unlisted level fails here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "RunHideout.h"

namespace hideout {
namespace {

TEST(LevelScenes, EveryLevelFileIsListedAsAScene) {
    // The tests run in the source folder.
    const char* source = std::getenv("HIDEOUT_SOURCE_DIR");
    const std::filesystem::path root = source && *source ? std::filesystem::path(source) : std::filesystem::current_path();
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root / "assets" / "levels"))
        if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
    // Without a minimum, an empty folder would leave the last loop nothing to check and the test
    // would pass.
    ASSERT_GE(files.size(), 3u);

    auto list = test::RunHideout({"--list-scenes"});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    std::set<std::string> scenes;
    std::istringstream lines(list.output);
    // Read only to step over the number before each name; reading ends at the first pair that
    // doesn't fit.
    int index = 0;
    std::string name;
    while (lines >> index >> name) scenes.insert(name);
    // One way only: a listed scene without a level file passes.
    for (const std::string& level : files) EXPECT_TRUE(scenes.count(level)) << level << " missing from\n" << list.output;
}

} // namespace
} // namespace hideout
