#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// A level the loader refuses used to leave the player in an empty scene; the game goes back to the
// menu, which shows why.
TEST(GameScenes, ASceneThatCannotBeBuiltReturnsToTheMenuWithTheReason) {
    test::TestEngine t;
    Engine& engine = t.engine();
    RegisterGameScenes(engine);
    engine.RegisterScene("Broken", [] {
        GameObject::Create("HalfBuilt");
        Engine::Current().FailSceneBuild("assets/levels/Broken.json: props[2].size[0]: must be > 0\x1b[2J");
    });
    int failures = 0;
    engine.sceneFailed.Subscribe(nullptr, &failures, [&](const Scene& scene, const std::string&) {
        EXPECT_EQ(scene.name, "Broken");
        ++failures;
    });
    ASSERT_TRUE(engine.LoadScene("Broken"));
    t.Frames(3);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(engine.activeScene().name, "MainMenu");
    EXPECT_EQ(GameObject::Find("HalfBuilt"), nullptr);
    GameObject* notice = GameObject::Find("NoticeText");
    ASSERT_NE(notice, nullptr);
    const std::string text = notice->GetComponent<Text>()->text();
    EXPECT_EQ(text, "Could not load Broken: assets/levels/Broken.json: props[2].size[0]: must be > 0\\u001b[2J");

    // Shown once: the next menu is the plain one.
    ASSERT_TRUE(engine.LoadScene("MainMenu"));
    t.Frames(2);
    EXPECT_EQ(GameObject::Find("NoticeText"), nullptr);
}

} // namespace
} // namespace hideout
