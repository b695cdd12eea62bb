/*
 * Draws random level names from catalogues of three, one and no entries; the last must give an
 * empty name and a log message.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FlowFixture.h"

namespace hideout {
namespace {

TEST(SceneLoaderTest, EveryLevelOfTheCatalogueCanBeDrawn) {
    test::TestEngine t;
    auto* loader = GameObject::Create("Catalogue")->AddComponent<SceneLoader>();
    for (const char* name : {"Garden", "House", "Warehouse"}) loader->levels.push_back({name});
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[loader->GetRandomLevel()];
    EXPECT_EQ(seen.size(), 3u);
    // An even draw gives about 100 of 300, so 50 leaves ample room for chance.
    EXPECT_GT(seen["Warehouse"], 50);

    loader->levels.resize(1);
    EXPECT_EQ(loader->GetRandomLevel(), "Garden");
    loader->levels.clear();
    Log::Capture log;
    EXPECT_EQ(loader->GetRandomLevel(), "");
    EXPECT_TRUE(test::Mentions(log, "no levels") > 0);
}

} // namespace
} // namespace hideout
