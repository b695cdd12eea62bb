#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"
#include "platform/core/FrameOrder.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace hideout {

class Component;
class GameObject;
class Transform;
class TaskScheduler;

using SceneBuilder = std::function<void()>;

// A per-engine facility of a platform module (the physics world, the nav mesh, the renderer...).
// Made on first use by Engine::Service<T>(), destroyed with the engine after its objects, newest first.
class EngineService {
public:
    virtual ~EngineService() = default;
};
// A prefab builds an object tree and returns its root.
using Prefab = std::function<GameObject*()>;

// Owns every object, runs the frame (FrameOrder.h) and the scenes. One engine is current at a time;
// the static facades (GameObject::Find, Time, SceneManager...) reach it.
class Engine {
public:
    Engine();
    ~Engine(); // tears everything down like a quit
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame that lasted `realDeltaSeconds` of real time. Without `draw` the Render hooks
    // are skipped: the frame is worked out but not drawn.
    void Step(double realDeltaSeconds, bool draw = true);
    // Application quit: OnApplicationQuit everywhere, then every scene is torn down (OnDestroy runs).
    void Shutdown();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    bool applicationFocused() const { return focused_; }

    // Platform modules plug their work into the frame; lower order runs first.
    int AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(int id);

    // Scenes: registered in build order (index 0 first).
    int RegisterScene(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(registry_.size()); }
    const std::string& SceneNameAt(int buildIndex) const;
    int BuildIndexOf(std::string_view name) const; // -1 when unknown
    // Null (and an error in the log) when the scene is not registered.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Activates at the start of the next frame, without the staged progress.
    bool LoadScene(std::string_view name);
    const Scene& activeScene() const { return *active_; }
    Event<const Scene&> sceneLoaded;
    // A scene builder that cannot build its scene says why here; once the builder returns,
    // sceneFailed is raised in place of sceneLoaded.
    void FailSceneBuild(std::string message);
    Event<const Scene&, const std::string&> sceneFailed;

    void DontDestroyOnLoad(GameObject* object);

    // Objects created inside a build scope wake (OnCreate, then OnEnable, object by object in
    // creation order) when that scope ends. Scene builders and Instantiate use one.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

    // The engine's instance of a service; T needs a constructor taking Engine&.
    template <class T>
    T& Service() {
        static_assert(std::is_base_of_v<EngineService, T>);
        if (T* found = FindService<T>()) return *found;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.push_back(std::move(owned));
        return ref;
    }
    // Found once by type, then remembered under the type's slot (services live as long as the engine).
    template <class T>
    T* FindService() const {
        const size_t slot = ServiceSlot<T>();
        if (slot < serviceBySlot_.size() && serviceBySlot_[slot]) return static_cast<T*>(serviceBySlot_[slot]);
        for (auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= serviceBySlot_.size()) serviceBySlot_.resize(slot + 1, nullptr);
                serviceBySlot_[slot] = t;
                return t;
            }
        return nullptr;
    }

    TaskScheduler& tasks() { return *tasks_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

private:
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }

    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Object;
    struct Registered {
        std::string name;
        SceneBuilder builder;
    };
    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
    };
    struct Scope {
        std::vector<Ref<GameObject>> created;
    };
    struct TimedDestroy {
        Ref<Object> target;
        double due;
    };

    GameObject* CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(Component* c);
    void WakeNewObjects(Scope& scope);
    void HierarchyActivationChanged(GameObject* root, bool active);
    void ParentChanged(GameObject* go, bool wasActive);
    void SetSceneRecursive(GameObject* go, Scene* scene);
    void ActivateObject(GameObject* go);
    void DeactivateObject(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void ComponentEnabledChanged(Component* c);
    void FlushStarts();
    void RunBehaviours(void (Component::*step)());
    void RunHooks(FramePhase phase);
    void RequestDestroy(Object* object, float delay);
    void ProcessDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void TeardownComponent(Component* c);
    void FreeObject(GameObject* go);
    void ProcessSceneLoads();
    void ActivateScene(AsyncOperation& op);
    void DestroySceneObjects(const Scene* scene);
    void CompactBehaviours();
    static void Call(Component* c, void (Component::*step)(), const char* what);

    std::unique_ptr<TaskScheduler> tasks_;
    std::vector<std::unique_ptr<EngineService>> services_;
    mutable std::vector<void*> serviceBySlot_; // the T* found for ServiceSlot<T>()
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Scope*> scopes_;
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    int nextHookId_ = 1;

    std::vector<Registered> registry_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int nextSceneHandle_ = 1;
    std::optional<std::string> sceneBuildError_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;

    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool focused_ = true;
    Engine* previous_ = nullptr;
};

// Static facade over the current engine's scenes.
class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
        return Engine::Current().LoadSceneAsync(name);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) { return Engine::Current().LoadSceneAsync(buildIndex); }
    static bool LoadScene(std::string_view name) { return Engine::Current().LoadScene(name); }
    static const Scene& GetActiveScene() { return Engine::Current().activeScene(); }
    static int sceneCountInBuildSettings() { return Engine::Current().sceneCount(); }
    static Event<const Scene&>& sceneLoaded() { return Engine::Current().sceneLoaded; }
};

// Survives scene loads: the object (its root) moves to the persistent scene.
void DontDestroyOnLoad(GameObject* object);
// Builds a copy of the prefab under `parent`; its OnCreate/OnEnable steps run inside the call.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

} // namespace hideout
