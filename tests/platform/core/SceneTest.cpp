/*
 * Drives scene loads, singletons and the clock through a TestEngine whose frames the tests advance
 * by hand. A test requests a load or a destruction, runs a frame or more, and only then looks at
 * the result. The fixture gathers evidence in two lists: lifecycle steps go to log through the
 * Recorders its scenes create, and finished loads go to loaded through a subscription.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/SingletonPattern.h"
#include "platform/core/Time.h"
#include "support/TestEngine.h"
#include "tests/platform/core/Recorder.h"

namespace hideout {
namespace {

struct Keeper : SingletonPattern<Keeper> {};
struct LocalSingleton : SingletonPattern<LocalSingleton> {
    void OnCreate() override { // registers without surviving loads
        if (!instance) instance = this;
    }
};

struct SceneFixture : ::testing::Test {
    // Declared before t and so destroyed after it: Recorders keep a pointer to this list for as
    // long as they live.
    std::vector<std::string> log;
    std::vector<std::string> loaded;
    test::TestEngine t;
    void SetUp() override {
        // Build indices follow registration order: Splash gets 0, MainMenu 1.
        t.engine().RegisterScene("Splash", [this] { GameObject::Create("SplashThing")->AddComponent<test::Recorder>(&log); });
        t.engine().RegisterScene("MainMenu", [this] { GameObject::Create("Menu")->AddComponent<test::Recorder>(&log); });
        t.engine().sceneLoaded.Subscribe(
            nullptr, this, [this](const Scene& s) { loaded.push_back(s.name + "#" + std::to_string(s.buildIndex)); });
    }
};

TEST_F(SceneFixture, RegisteredByNameAndBuildIndex) {
    EXPECT_EQ(t.engine().BuildIndexOf("Splash"), 0);
    EXPECT_EQ(t.engine().BuildIndexOf("MainMenu"), 1);
    EXPECT_EQ(t.engine().BuildIndexOf("Nowhere"), -1);
    EXPECT_EQ(t.engine().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneFixture, HeldActivationStopsAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync("MainMenu");
    ASSERT_TRUE(op);
    // Has to be set before the first frame runs, or the load could go on to activate.
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        t.Frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(loaded.empty());
    op->allowSceneActivation = true;
    t.Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{"MainMenu#1"});
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}

TEST_F(SceneFixture, OldSceneIsGoneBeforeTheNewOneWakes) {
    SceneManager::LoadScene("Splash");
    t.Frames(1);
    Ref<Keeper> keeper;
    {
        Engine::BuildScope scope;
        keeper = GameObject::Create("Keeper")->AddComponent<Keeper>();
    }
    GameObject* local = GameObject::Create("Local");
    local->AddComponent<LocalSingleton>();
    EXPECT_TRUE(LocalSingleton::Instance());
    // Drops the steps logged while Splash loaded, so the searches below see only the second load.
    log.clear();

    SceneManager::LoadScene("MainMenu");
    t.Frames(1);
    auto destroyAt = std::find(log.begin(), log.end(), "SplashThing:OnDestroy");
    auto createAt = std::find(log.begin(), log.end(), "Menu:OnCreate");
    ASSERT_NE(destroyAt, log.end());
    // Without this check a missing OnCreate would go unnoticed: end() lies behind every entry, so
    // the order comparison would still pass.
    ASSERT_NE(createAt, log.end());
    EXPECT_LT(destroyAt, createAt);
    EXPECT_FALSE(LocalSingleton::Instance());
    EXPECT_TRUE(keeper); // survived the load
}

TEST(Singleton, FirstRegistersLaterOnesDestroyTheirObject) {
    test::TestEngine t;
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance()->gameObject(), first);
    // A Ref turns false once its object is destroyed, which makes the check after the frame
    // possible; a raw pointer could not tell.
    Ref<GameObject> second(GameObject::Create("Second"));
    second->AddComponent<Keeper>();
    t.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Keeper::Instance()->gameObject(), first);

    // A destroyed instance counts as absent; the next one takes its place.
    Object::Destroy(first);
    t.Frames(1);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    GameObject* third = GameObject::Create("Third");
    third->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance()->gameObject(), third);
}

TEST(Time, ScaleFixedStepsAndRefusedValues) {
    // A frame of 0.05 s holds 2.5 fixed steps of 0.02 s, so the remainder must carry over: 20
    // frames give 50 steps, not 40.
    test::TestEngine t(0.05);
    struct FixedCounter : Component {
        int steps = 0;
        void FixedUpdate() override {
            ++steps;
            // Inside a fixed step deltaTime is the step length; after the scaled frames below it
            // reads 0.05 * 0.5 = 0.025.
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        }
    };
    auto* c = GameObject::Create("C")->AddComponent<FixedCounter>();
    t.Frames(20); // one game second
    EXPECT_EQ(c->steps, 50);
    // Half speed makes the next 20 frames worth 0.5 s of game time, or 25 steps, for 75 in total.
    // Real time gains a full second, hence 1.5 against 2.0.
    Time::setTimeScale(0.5f);
    t.Frames(20);
    EXPECT_EQ(c->steps, 75);
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.025f);
    // A negative or NaN scale is ignored and leaves the previous 0.5 in place.
    Time::setTimeScale(-1.0f);
    Time::setTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

} // namespace
} // namespace hideout
