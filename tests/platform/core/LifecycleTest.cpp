/*
 * Drives a test engine through scenes, frames and shutdown and compares the steps its components
 * receive with an expected list. Recorder components append entries such as "A:Update" to a log
 * handed to them by pointer, so the order of entries is the order of calls. The log is declared
 * ahead of the engine and therefore outlives it, including entries written while objects are torn
 * down. Outside a build scope a component wakes inside AddComponent, which is why several tests
 * clear the log before the part they check. The later tests cover handles, lookups, failing steps
 * and engine services.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"
#include "tests/platform/core/Recorder.h"

namespace hideout {
namespace {

using test::Recorder;
using Log_ = std::vector<std::string>;

// A missing entry gives log.size(), so a less-than check whose left entry was never logged fails
// instead of passing by accident.
size_t IndexOf(const Log_& log, const std::string& entry) {
    return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

TEST(Lifecycle, SceneWakesEveryObjectBeforeAnyStart) {
    Log_ log;
    test::TestEngine t;
    // C is a child of B and is created last, so the expected wake order is both creation order and
    // parent before child.
    t.engine().RegisterScene("S", [&] {
        GameObject::Create("A")->AddComponent<Recorder>(&log);
        GameObject* b = GameObject::Create("B");
        b->AddComponent<Recorder>(&log);
        GameObject::Create("C", b->transform())->AddComponent<Recorder>(&log);
        // Building is silent: nothing wakes before the scene is complete.
        EXPECT_TRUE(log.empty());
    });
    t.engine().LoadScene("S");
    t.Frames(1);
    const Log_ expectedHead = {"A:OnCreate", "A:OnEnable", "B:OnCreate", "B:OnEnable", "C:OnCreate", "C:OnEnable"};
    // Ends the test here if the log is short, because the slice below would otherwise run past its
    // end.
    ASSERT_GE(log.size(), expectedHead.size());
    EXPECT_EQ(Log_(log.begin(), log.begin() + 6), expectedHead);
    EXPECT_EQ(log[6], "A:Start");
    // C wakes last, so its Start coming before the first object's Update shows that starts are not
    // interleaved with updates.
    EXPECT_LT(IndexOf(log, "C:Start"), IndexOf(log, "A:Update"));
}

TEST(Lifecycle, FrameStepsRunInTheirOrder) {
    Log_ log;
    test::TestEngine t(0.02);
    GameObject::Create("A")->AddComponent<Recorder>(&log);
    // OnCreate and OnEnable were already logged inside AddComponent; only the steps of the frame
    // are of interest.
    log.clear();
    t.Frames(1);
    // The whole log is compared, so a second FixedUpdate in this 0.02 frame would fail too.
    EXPECT_EQ(log, (Log_{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST(Lifecycle, EnableStepsOnlyWhileEnabledAndActiveInHierarchy) {
    Log_ log;
    test::TestEngine t;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* r = child->AddComponent<Recorder>(&log);
    log.clear();

    r->SetEnabled(false);
    EXPECT_EQ(log, Log_{"C:OnDisable"});
    parent->SetActive(false);
    r->SetEnabled(true); // object inactive: no OnEnable yet
    EXPECT_EQ(log, Log_{"C:OnDisable"});
    // Now both conditions hold, the component's own flag and an active chain of objects, so the
    // held back OnEnable arrives.
    parent->SetActive(true);
    EXPECT_EQ(log, (Log_{"C:OnDisable", "C:OnEnable"}));
    log.clear();

    child->SetActive(false);
    parent->SetActive(false); // already inactive below: nothing to tell
    // The child's own flag is still off, so waking the parent does not reach it and the single
    // OnDisable from the first call remains the only entry.
    parent->SetActive(true);
    EXPECT_EQ(log, Log_{"C:OnDisable"});
}

TEST(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    Log_ log;
    test::TestEngine t;
    GameObject* go = nullptr;
    {
        // The scope holds back waking until it closes. Without it AddComponent would run OnCreate
        // before the object could be made inactive.
        Engine::BuildScope scope;
        go = GameObject::Create("A");
        go->AddComponent<Recorder>(&log);
        go->SetActive(false);
    }
    t.Frames(2);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    t.Frames(1);
    // Only the first three entries matter; the frame goes on to add its update steps behind them.
    EXPECT_EQ(Log_(log.begin(), log.begin() + 3), (Log_{"A:OnCreate", "A:OnEnable", "A:Start"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Log_ log;
    test::TestEngine t(0.02);

    // A component that destroys its object in Update and is still there for LateUpdate.
    struct SelfDestroyer : Recorder {
        using Recorder::Recorder;
        void Update() override {
            // Logged before the destroy request, so the entry shows that the request came from
            // inside Update.
            Write("Update");
            // This only marks the object. LateUpdate still runs in the same frame, and OnDisable
            // and OnDestroy follow it.
            Object::Destroy(gameObject());
        }
    };
    GameObject* go = GameObject::Create("A");
    go->AddComponent<SelfDestroyer>(&log);
    // The handle does not keep the object alive; it turns false once the object is gone.
    Ref<GameObject> handle(go);
    t.Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(log, (Log_{"A:OnCreate", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate", "A:OnDisable",
                         "A:OnDestroy"}));
}

TEST(Lifecycle, OnDestroyOnlyAfterOnCreate) {
    Log_ log;
    test::TestEngine t;
    GameObject* go = nullptr;
    {
        Engine::BuildScope scope;
        go = GameObject::Create("Sleeping");
        go->AddComponent<Recorder>(&log);
        go->SetActive(false);
    }
    // The object never woke, so there is no OnCreate to pair with and its end must be silent as
    // well.
    Object::Destroy(go);
    t.Frames(1);
    EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, HandlesEmptyOnceDestroyedIncludingChildrenAndComponents) {
    Log_ log;
    test::TestEngine t;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    Ref<Recorder> component(child->AddComponent<Recorder>(&log));
    Ref<GameObject> childRef(child);
    Ref<Transform> transformRef(child->transform());

    Object::Destroy(parent);
    EXPECT_TRUE(childRef); // until the end of the frame
    // The pending mark reaches children at once, although their handles stay valid until the frame
    // ends.
    EXPECT_TRUE(child->IsDestroyPending());
    t.Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(component);
    EXPECT_FALSE(transformRef);
    // A handle whose target is gone compares equal to one that never had a target.
    EXPECT_EQ(component, Ref<Recorder>());
    EXPECT_EQ(t.engine().objectCount(), 0u);
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
    Log_ log;
    test::TestEngine t;
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>(&log);
    Object::Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr); // pending destroy hides it from lookups
    t.Frames(1);
    EXPECT_EQ(go->components().size(), 1u); // the transform
    EXPECT_EQ(log.back(), "A:OnDestroy");
}

TEST(Lifecycle, DelayedDestroyFollowsGameTime) {
    test::TestEngine t(0.1);
    Ref<GameObject> go(GameObject::Create("A"));
    // At 0.1 per frame, four frames make 0.4 and the object is still there; six make 0.6 and it is
    // gone. The fifth lands right on the limit, where rounding decides, so it is not checked.
    Object::Destroy(go.get(), 0.5f);
    t.Frames(4);
    EXPECT_TRUE(go);
    t.Frames(2);
    EXPECT_FALSE(go);
}

TEST(Lifecycle, InstantiateWakesTheCopyInsideTheCall) {
    Log_ log;
    test::TestEngine t;
    GameObject* parent = GameObject::Create("Parent");
    // A prefab here is a callable that builds a fresh tree and returns its root.
    Prefab prefab = [&] {
        GameObject* root = GameObject::Create("Copy");
        root->AddComponent<Recorder>(&log);
        GameObject::Create("Part", root->transform())->AddComponent<Recorder>(&log);
        return root;
    };
    GameObject* copy = Instantiate(prefab, parent->transform());
    // No frame has run, so both objects woke inside Instantiate, the root first. Start is absent
    // because it waits for a frame.
    EXPECT_EQ(log, (Log_{"Copy:OnCreate", "Copy:OnEnable", "Part:OnCreate", "Part:OnEnable"}));
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
}

TEST(Lifecycle, QuitTearsScenesDownSoOnDestroyRuns) {
    Log_ log;
    {
        test::TestEngine t;
        GameObject::Create("A")->AddComponent<Recorder>(&log);
        t.Frames(1);
        log.clear();
        // Called by hand while the engine is still in scope, so the log can be checked before the
        // destructor runs.
        t.engine().Shutdown();
        EXPECT_EQ(log, (Log_{"A:OnApplicationQuit", "A:OnDisable", "A:OnDestroy"}));
    }
}

TEST(Lifecycle, ComponentLookups) {
    test::TestEngine t;
    struct Marker : Component {};
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    auto* onRoot = root->AddComponent<Marker>();
    auto* onLeaf = leaf->AddComponent<Marker>();

    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), onLeaf);
    // The upward search begins at the object itself and goes on to its ancestors; Mid has no
    // marker, so Root's is found.
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    // Passing true includes inactive objects, which the plain lookup above skips.
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), onLeaf);
    // The path is relative to the transform searched from, so "Root" is not part of it.
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
}

TEST(Lifecycle, FindByNameAndTagSkipsInactiveObjects) {
    test::TestEngine t;
    GameObject* a = GameObject::Create("Seeker");
    a->SetTag("Enemy");
    GameObject* b = GameObject::Create("Seeker2");
    b->SetTag("Enemy");
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Seeker"), a);
    EXPECT_EQ(GameObject::Find("Seeker2"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}

TEST(Lifecycle, AFailingStepIsLoggedAndDoesNotStopOthers) {
    Log_ log;
    test::TestEngine t;
    struct Thrower : Component {
        // The exception must be caught inside the engine. If it left Frames, this test would end
        // with it.
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Recorder>(&log);
    t.Frames(1);
    EXPECT_NE(std::find(log.begin(), log.end(), "Good:Update"), log.end());
}

// A service is made once and found by its type; one going away is not found by the services that
// go after it (newest first), and those made before it are still found from its destructor.
struct FirstService : EngineService {
    explicit FirstService(Engine& e) : engine(e) {}
    ~FirstService() override;
    Engine& engine;
    // Starts as the opposite of the expected result, so a destructor that never ran fails the
    // test. The flag is static because it is read after the service is gone.
    static inline bool sawSecond = true;
};
struct SecondService : EngineService {
    explicit SecondService(Engine& e) : engine(e) {}
    ~SecondService() override { sawFirst = engine.FindService<FirstService>() != nullptr; }
    Engine& engine;
    static inline bool sawFirst = false;
};

// Defined down here because the body names SecondService, which is declared after this type.
FirstService::~FirstService() { sawSecond = engine.FindService<SecondService>() != nullptr; }

TEST(Lifecycle, ServicesAreMadeOnceAndForgottenWhenGone) {
    {
        test::TestEngine t;
        Engine& engine = t.engine();
        // FindService only looks; Service is the call that makes one on first request and returns
        // the same one afterwards.
        EXPECT_EQ(engine.FindService<FirstService>(), nullptr);
        FirstService& first = engine.Service<FirstService>();
        SecondService& second = engine.Service<SecondService>();
        EXPECT_EQ(&engine.Service<FirstService>(), &first);
        EXPECT_EQ(engine.FindService<SecondService>(), &second);
    }
    // Read after the engine's scope has closed, when both destructors have run: the second went
    // first and still found the first.
    EXPECT_TRUE(SecondService::sawFirst);
    EXPECT_FALSE(FirstService::sawSecond);
}

} // namespace
} // namespace hideout
