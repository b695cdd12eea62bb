/*
 * Runs objects, components, scenes and the frame. Step moves the clock, then takes scene loads,
 * behaviours, hooks and tasks through a fixed order, with destruction near its end. objects_ owns
 * the game objects and each object owns its components; the other lists hold raw pointers or Refs,
 * which are nulled or checked when something dies. New components wake at once, or when the
 * BuildScope around them closes. A load replaces the active scene, while objects in the persistent
 * one stay through the swap.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hideout {

namespace {
Engine* g_current = nullptr;
constexpr int kLoadFrames = 3; // frames a scene load takes to reach 0.9
} // namespace

// Engines nest: the one that was current is kept in previous_ and comes back in the destructor, so
// they must end in reverse order of creation. The clock starts afresh here.
Engine::Engine()
    : tasks_(std::make_unique<TaskScheduler>()), active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
    StaticReset::RunAll();
    previous_ = g_current;
    g_current = this;
    Time::state() = Time::State{};
    active_->name = "Untitled";
    active_->handle = nextSceneHandle_++;
    persistent_->name = "DontDestroyOnLoad";
    persistent_->handle = nextSceneHandle_++;
}

Engine::~Engine() {
    // Objects go while the services and the current-engine pointer still stand, since OnDestroy
    // steps may use both.
    Shutdown();
    // A service going away is forgotten before its destructor runs (it may look others up).
    while (!services_.empty()) {
        serviceBySlot_.clear();
        services_.pop_back();
    }
    serviceBySlot_.clear();
    g_current = previous_;
}

// Hands out 0, 1, 2 and so on, shared by all engines; the atomic keeps two threads from getting
// the same number.
size_t Engine::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// Logs and aborts when there is no engine; code that may run without one uses TryCurrent and tests
// for null.
Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// ---------------------------------------------------------------------------------------------
// Calling steps: a failure inside a component never leaves it.

void Engine::Call(Component* c, void (Component::*step)(), const char* what) {
    try {
        (c->*step)();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->name() + " failed: " + e.what());
    } catch (...) { Log::Error(std::string(what) + " of " + c->name() + " failed"); }
}

// ---------------------------------------------------------------------------------------------
// Objects and their lifecycle.

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // The object remembers its index in objects_, which lets FreeObject remove it without a
    // search.
    go->registrySlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    // The active scene is the default; a parent given below replaces it with its own, so a child
    // of a persistent object is persistent too.
    go->scene_ = active_.get();
    // Inside a build scope the new object stays asleep, and only the innermost scope records it.
    if (!scopes_.empty()) {
        go->awakePending_ = true;
        scopes_.back()->created.emplace_back(go);
    }
    // The transform is linked by hand, without OnComponentAttached, and becomes the first entry of
    // components_.
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    t->transform_ = t.get();
    go->components_.push_back(std::move(t));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->scene_ = parent->gameObject()->scene_;
    }
    GameObject::TreeChanged();
    return go;
}

void Engine::OnComponentAttached(Component* c) {
    GameObject* go = c->gameObject();
    // These components are created later, by ActivateObject, when the scope closes or the object
    // becomes active.
    if (go->awakePending_ || !go->activeInHierarchy()) return;
    // A component added to a live object wakes inside the call.
    c->created_ = true;
    Call(c, &Component::OnCreate, "OnCreate");
    // OnCreate may have disabled or destroyed the component or switched its object off, so all of
    // that is tested again.
    if (c->enabled_ && !c->IsDestroyPending() && go->activeInHierarchy()) EnableComponent(c);
}

// Scopes stack. Objects made before the matching destructor wait for it, so their OnCreate steps
// find the whole tree built.
Engine::BuildScope::BuildScope() {
    Engine& e = Engine::Current();
    e.scopes_.push_back(new Scope());
}

Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::Current();
    std::unique_ptr<Scope> scope(e.scopes_.back());
    // Popped before waking, so that objects made by OnCreate steps wake at once, or join the outer
    // scope if there is one.
    e.scopes_.pop_back();
    e.WakeNewObjects(*scope);
}

void Engine::WakeNewObjects(Scope& scope) {
    // All flags are cleared before the first object wakes: a step that adds a component to a later
    // object of the batch, or activates it, must not find it still pending.
    for (auto& ref : scope.created)
        if (GameObject* go = ref.get()) go->awakePending_ = false;
    // Wakes in order of creation. Children have entries of their own, so there is no descent into
    // the tree.
    for (auto& ref : scope.created) {
        GameObject* go = ref.get();
        if (!go || go->IsDestroyPending() || !go->activeInHierarchy()) continue;
        ActivateObject(go);
    }
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) return nullptr;
    GameObject* root = nullptr;
    {
        // The scope keeps the objects asleep until the parent is set, so OnCreate sees the final
        // place in the hierarchy. They have woken by the time root is returned.
        BuildScope scope;
        root = prefab();
        if (root && parent) root->transform()->SetParent(parent, false);
    }
    return root;
}

// Wakes the components of one object that just became active in the hierarchy.
void Engine::ActivateObject(GameObject* go) {
    // Indexed, because a step may add components and move the vector. Those have already woken in
    // OnComponentAttached, and the flags keep them from waking twice.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->IsDestroyPending()) continue;
        if (!c->created_) {
            c->created_ = true;
            Call(c, &Component::OnCreate, "OnCreate");
            // The step switched off or destroyed its own object; the components after it stay
            // uncreated unless the object is activated later.
            if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
        }
        if (c->enabled_ && !c->enableState_ && !c->IsDestroyPending()) EnableComponent(c);
    }
}

void Engine::DeactivateObject(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->enableState_) DisableComponent(c);
        // Outside the test above, because a disabled component can own running tasks too.
        tasks_->StopOwnedBy(c, true);
    }
}

void Engine::EnableComponent(Component* c) {
    // Set before OnEnable runs, so a component that disables itself in that step still gets its
    // matching OnDisable.
    c->enableState_ = true;
    if (c->receivesFrameSteps_) {
        c->updateSlot_ = static_cast<int>(behaviours_.size());
        behaviours_.push_back(c);
        // startQueued_ prevents a second entry when a component is switched off and on again
        // before its Start.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts_.emplace_back(c);
        }
    }
    Call(c, &Component::OnEnable, "OnEnable");
}

void Engine::DisableComponent(Component* c) {
    c->enableState_ = false;
    if (c->updateSlot_ >= 0) {
        // The slot is nulled rather than erased, since RunBehaviours may be walking the list and
        // erasing would shift the entries that other updateSlot_ values point at.
        // CompactBehaviours closes the gap later.
        behaviours_[static_cast<size_t>(c->updateSlot_)] = nullptr;
        c->updateSlot_ = -1;
        behavioursDirty_ = true;
    }
    Call(c, &Component::OnDisable, "OnDisable");
}

void Engine::ComponentEnabledChanged(Component* c) {
    GameObject* go = c->gameObject();
    // A component not yet created is left alone: ActivateObject reads enabled_ when it wakes it.
    if (!go || go->awakePending_ || !c->created_ || c->IsDestroyPending()) return;
    if (c->enabled_ && !c->enableState_ && go->activeInHierarchy())
        EnableComponent(c);
    else if (!c->enabled_ && c->enableState_)
        DisableComponent(c);
}

// Visits the subtree whose active-in-hierarchy state just flipped with `root`.
void Engine::HierarchyActivationChanged(GameObject* root, bool active) {
    std::vector<GameObject*> stack{root};
    // Objects are collected first and acted on afterwards, because steps may destroy or reparent
    // them; a Ref to a destroyed one comes back null.
    std::vector<Ref<GameObject>> affected;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // A child switched off by its own flag was inactive before and stays so, with everything
        // below it. The root is exempt, as its own flag may be what changed.
        if (go != root && !go->activeSelf_) continue;
        affected.emplace_back(go);
        // Pushed in reverse so that children come off the stack in their own order: A, B go on as
        // B, A, and A is popped first.
        for (auto it = go->transform_->children_.rbegin(); it != go->transform_->children_.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (auto& ref : affected) {
        GameObject* go = ref.get();
        if (!go || go->awakePending_) continue;
        // A step above may have flipped the state back; act on what holds now.
        if (active && go->activeInHierarchy())
            ActivateObject(go);
        else if (!active && !go->activeInHierarchy())
            DeactivateObject(go);
    }
}

void Engine::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (Transform* c : go->transform_->children_) SetSceneRecursive(c->gameObject(), scene);
}

void Engine::ParentChanged(GameObject* go, bool wasActive) {
    Transform* p = go->transform_->parent_;
    // The new parent's scene is taken over. An object that loses its parent keeps the scene it
    // had, so leaving a persistent parent does not end its persistence.
    SetSceneRecursive(go, p ? p->gameObject()->scene_ : (go->scene_ ? go->scene_ : active_.get()));
    const bool now = go->activeInHierarchy();
    if (now != wasActive) HierarchyActivationChanged(go, now);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree is moved from its root, because DestroySceneObjects picks roots by scene and
    // takes their subtrees along.
    GameObject* root = object->transform_->root()->gameObject();
    SetSceneRecursive(root, persistent_.get());
}

// ---------------------------------------------------------------------------------------------
// Destruction: deferred to the end of the frame.

void Engine::RequestDestroy(Object* object, float delay) {
    if (!object || object->destroyPending_) return;
    // A delayed request leaves destroyPending_ unset, so the object lives on normally and an
    // earlier request can still win. At game time 10 a delay of 2.5 falls due at 12.5; while the
    // time scale is 0 it does not come nearer.
    if (delay > 0.0f && std::isfinite(delay)) {
        timedDestroys_.push_back({Ref<Object>(object), Time::timeAsDouble() + delay});
        return;
    }
    // The engine uses an object's transform_ without a null test, so it can only go together with
    // the object.
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Warning("A Transform cannot be destroyed on its own: " + t->name());
        return;
    }
    // The flags go down the subtree now, so that no task starts and no component is enabled there
    // for the rest of the frame, while the memory stays valid until ProcessDestroys.
    object->destroyPending_ = true;
    GameObject::TreeChanged();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroyPending_ = true;
            for (auto& c : g->components_) c->destroyPending_ = true;
            for (Transform* ch : g->transform_->children_) stack.push_back(ch->gameObject());
        }
    }
    // Only the requested object is queued; DestroyNow walks its subtree again.
    pendingDestroys_.emplace_back(object);
}

void Engine::TeardownComponent(Component* c) {
    if (c->enableState_) DisableComponent(c);
    // Passes false where deactivation passes true: delayed calls outlive deactivation but end with
    // the component.
    tasks_->StopOwnedBy(c, false);
    if (c->created_) {
        // Cleared before the call, so OnDestroy cannot run twice, and it runs only for components
        // that were created.
        c->created_ = false;
        Call(c, &Component::OnDestroy, "OnDestroy");
        tasks_->StopOwnedBy(c, false); // OnDestroy may have started some
    }
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    TeardownComponent(c);
    // Refs to the component are emptied before the erase below frees it.
    c->Invalidate();
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    GameObject::TreeChanged();
}

// Tears down the subtree (children first), then frees it.
void Engine::DestroyNow(GameObject* go) {
    // A parent enters order before its children, and the reverse walk tears children down first.
    // For root A with children B and C, order is A, C, B and teardown goes B, C, A.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        g->destroyPending_ = true;
        for (Transform* ch : g->transform_->children_) stack.push_back(ch->gameObject());
    }
    GameObject::TreeChanged();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto& c : (*it)->components_) {
            c->destroyPending_ = true;
            TeardownComponent(c.get());
        }
    // Done after the teardown, so that the steps above still see the object under its parent.
    go->transform_->DetachFromParent();
    // Parents first: freeing one unhooks its children, which are still alive.
    for (GameObject* g : order) FreeObject(g);
}

void Engine::FreeObject(GameObject* go) {
    for (auto& c : go->components_) c->Invalidate();
    go->Invalidate();
    for (Transform* ch : go->transform_->children_) {
        ch->parent_ = nullptr;
        ch->MarkMoved();
    }
    go->transform_->children_.clear();
    GameObject::TreeChanged();
    size_t slot = go->registrySlot_;
    // The last object fills the gap and takes over the slot number: freeing slot 1 of 0 to 4 moves
    // object 4 to slot 1. Removal needs no shifting, but objects_ does not keep creation order.
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->registrySlot_ = slot;
    }
    objects_.pop_back();
    // Components go before the object so that nothing sees a half-freed object.
    owned->components_.clear();
}

void Engine::ProcessDestroys() {
    if (!timedDestroys_.empty()) {
        const double now = Time::timeAsDouble();
        // Due targets are passed to RequestDestroy without a delay, so both kinds of request end
        // in the loop below. Entries whose target is already gone are dropped.
        std::vector<Ref<Object>> due;
        timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                            [&](TimedDestroy& d) {
                                                if (!d.target) return true;
                                                if (d.due > now) return false;
                                                due.push_back(d.target);
                                                return true;
                                            }),
                             timedDestroys_.end());
        for (auto& r : due)
            if (Object* o = r.get()) RequestDestroy(o, 0);
    }
    // OnDestroy steps may destroy more; keep going until nothing is pending.
    while (!pendingDestroys_.empty()) {
        // Moved out so that steps can queue new requests without disturbing this walk; those form
        // the next batch. An object freed earlier along with its parent shows up as null.
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// Steps that run during the teardown may create objects in the same scene; they go too.
void Engine::DestroySceneObjects(const Scene* scene) {
    for (;;) {
        // Roots are gathered before any is destroyed, because FreeObject reorders objects_.
        std::vector<Ref<GameObject>> roots;
        for (auto& go : objects_)
            if (go->scene_ == scene && !go->transform_->parent_) roots.emplace_back(go.get());
        if (roots.empty()) return;
        for (auto& r : roots)
            if (GameObject* go = r.get()) DestroyNow(go);
    }
}

// ---------------------------------------------------------------------------------------------
// The frame.

int Engine::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    auto& list = hooks_[static_cast<int>(phase)];
    int id = nextHookId_++;
    list.push_back({id, order, std::move(hook)});
    // Lower orders run first; the stable sort keeps hooks of equal order in the order they were
    // added.
    std::stable_sort(list.begin(), list.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return id;
}

void Engine::RemoveHook(int id) {
    for (auto& list : hooks_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; }), list.end());
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].fn; // a hook may remove hooks
        try {
            if (fn) fn();
        } catch (const std::exception& e) { Log::Error(std::string("Frame hook failed: ") + e.what()); }
    }
}

void Engine::FlushStarts() {
    // The size is read anew each round, so a component enabled by another's Start gets its own
    // Start in the same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enableState_) continue; // re-queued at its next enable
        c->started_ = true;
        Call(c, &Component::Start, "Start");
    }
    pendingStarts_.clear();
}

void Engine::RunBehaviours(void (Component::*step)()) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        // A component first enabled during this loop is appended to the list but skipped here
        // until FlushStarts has run its Start.
        if (c && c->started_) Call(c, step, "Frame step");
    }
}

void Engine::CompactBehaviours() {
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    // Keeps the order and rewrites the slots to match: A, null, C becomes A, C, and C's slot goes
    // from 2 to 1. No loop may be walking the list meanwhile.
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (Component* c = behaviours_[i]) {
            c->updateSlot_ = static_cast<int>(out);
            behaviours_[out++] = c;
        }
    }
    behaviours_.resize(out);
}

void Engine::Step(double realDeltaSeconds, bool draw) {
    if (shutDown_) return;
    // A negative or non-finite delta counts as zero; the frame still runs.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
    Time::State& t = Time::state();
    t.frameCount += 1;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    t.unscaledTime += realDeltaSeconds;
    // The cap applies before the scale, and only to game time. With a cap of 0.1, a stall of 0.5
    // seconds at scale 2 moves game time by 0.2 and unscaled time by 0.5.
    const double gameDelta = std::min(realDeltaSeconds, double(Time::kMaximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(gameDelta);
    t.time += gameDelta;

    RunHooks(FramePhase::Input);
    // Before the behaviours, so that a scene activated here gets its Start and Update steps in
    // this same frame.
    ProcessSceneLoads();

    const double fixedStep = Time::kFixedDeltaTime;
    // Fixed time catches up with game time in zero or more steps. With a step of 0.02 and 0.05 to
    // cover, two run and 0.01 carries over; the tiny margin absorbs rounding.
    while (t.fixedTime + fixedStep <= t.time + 1e-9) {
        t.fixedTime += fixedStep;
        t.inFixedStep = true;
        // Start has to come before a component's first FixedUpdate as well as its first Update,
        // hence the second flush after the loop.
        FlushStarts();
        RunBehaviours(&Component::FixedUpdate);
        RunHooks(FramePhase::Physics);
        t.inFixedStep = false;
    }

    FlushStarts();
    RunBehaviours(&Component::Update);
    // Tasks resume between Update and LateUpdate, so animation, navigation and LateUpdate see what
    // they changed.
    tasks_->RunDue();
    RunHooks(FramePhase::Animation);
    RunHooks(FramePhase::Navigation);
    RunBehaviours(&Component::LateUpdate);
    RunHooks(FramePhase::CameraBrain);
    if (draw) RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    tasks_->RunEndOfFrame();
    ProcessDestroys();
    // Follows the destroys, which leave empty slots behind.
    CompactBehaviours();
}

// ---------------------------------------------------------------------------------------------
// Application notices.

void Engine::SetApplicationPaused(bool paused) {
    // Reaches enabled components that take frame steps, even before their Start. Call only accepts
    // steps without arguments, so the guard is repeated here.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Component* c = behaviours_[i]) {
            try {
                c->OnApplicationPause(paused);
            } catch (...) { Log::Error("OnApplicationPause of " + c->name() + " failed"); }
        }
}

void Engine::SetApplicationFocused(bool focused) {
    // Set before the notices, so a step that asks for the focus state gets the new one.
    focused_ = focused;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Component* c = behaviours_[i]) {
            try {
                c->OnApplicationFocus(focused);
            } catch (...) { Log::Error("OnApplicationFocus of " + c->name() + " failed"); }
        }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Component* c = behaviours_[i]) Call(c, &Component::OnApplicationQuit, "OnApplicationQuit");
    // Comes after the quit notices, which still find everything alive; from here on Step returns
    // at once.
    shutDown_ = true;
    ProcessDestroys();
    DestroySceneObjects(active_.get());
    // Persistent objects go after the active scene's, whose OnDestroy steps may still use them.
    DestroySceneObjects(persistent_.get());
    // Anything left (objects whose scene was swapped away while parented elsewhere).
    while (!objects_.empty()) DestroyNow(objects_.back()->transform_->root()->gameObject());
    // The task and behaviour lists are emptied only now because tearing down components still uses
    // them.
    tasks_->StopAll();
    pendingStarts_.clear();
    behaviours_.clear();
    loads_.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes.

int Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // A repeated name keeps the first builder and returns its index. Build indices are positions
    // in registry_, so they follow the order of registration from 0.
    if (BuildIndexOf(name) >= 0) {
        Log::Error("Scene registered twice: " + name);
        return BuildIndexOf(name);
    }
    registry_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(registry_.size()) - 1;
}

const std::string& Engine::SceneNameAt(int buildIndex) const {
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= sceneCount()) return none;
    return registry_[static_cast<size_t>(buildIndex)].name;
}

int Engine::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < registry_.size(); ++i)
        if (registry_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = registry_[static_cast<size_t>(buildIndex)].name;
    op->buildIndex_ = buildIndex;
    op->framesLeft_ = kLoadFrames;
    // The engine holds its own share, so the load goes on even if the caller drops the result.
    loads_.push_back(op);
    return op;
}

bool Engine::LoadScene(std::string_view name) {
    auto op = LoadSceneAsync(name);
    if (!op) return false;
    // Skips the waiting frames but not the queue: the swap comes in ProcessSceneLoads, after any
    // earlier loads, and not inside this call.
    op->framesLeft_ = 0;
    op->progress_ = 0.9f;
    return true;
}

// Loads run one after another; the first advances one stage a frame and activates when allowed.
void Engine::ProcessSceneLoads() {
    if (loads_.empty()) return;
    auto op = loads_.front();
    if (op->framesLeft_ > 0) {
        --op->framesLeft_;
        // With three frames progress reads 0.3, 0.6, 0.9. The third frame does not return below
        // and can activate at once.
        op->progress_ = 0.9f * float(kLoadFrames - op->framesLeft_) / float(kLoadFrames);
        if (op->framesLeft_ > 0) return;
    }
    op->progress_ = 0.9f;
    // A load held here also holds back those queued behind it.
    if (!op->allowSceneActivation) return;
    // Taken off the queue first, since activation runs code that may queue further loads; op keeps
    // the operation alive.
    loads_.erase(loads_.begin());
    ActivateScene(*op);
}

void Engine::FailSceneBuild(std::string message) {
    // The first message wins. ActivateScene clears it before building and reads it after the new
    // objects have woken, so OnCreate steps can report a failure too.
    if (!sceneBuildError_) sceneBuildError_ = std::move(message);
}

void Engine::ActivateScene(AsyncOperation& op) {
    // The old scene goes first, with every registration its objects held.
    ProcessDestroys();
    // The old Scene has to outlive this teardown: its objects point at it, and steps may still
    // create more in it.
    Scene* old = active_.get();
    DestroySceneObjects(old);
    active_ = std::make_unique<Scene>();
    active_->name = op.sceneName_;
    active_->buildIndex = op.buildIndex_;
    active_->handle = nextSceneHandle_++;
    // A copy, because a builder that registers scenes could move registry_ while it runs.
    const SceneBuilder builder = registry_[static_cast<size_t>(op.buildIndex_)].builder;
    sceneBuildError_.reset();
    {
        // Closes after the builder returns or throws, so objects built before an exception still
        // wake.
        BuildScope scope;
        try {
            if (builder) builder();
        } catch (const std::exception& e) {
            Log::Error("Building scene " + op.sceneName_ + " failed: " + e.what());
            if (!sceneBuildError_) sceneBuildError_ = std::string(e.what());
        }
    }
    op.progress_ = 1.0f;
    op.done_ = true;
    Scene loaded = *active_;
    // The stored message is emptied before listeners run. One of the two notices is raised, and
    // completed follows in either case.
    if (std::optional<std::string> error = std::exchange(sceneBuildError_, std::nullopt))
        sceneFailed.Raise(loaded, *error);
    else
        sceneLoaded.Raise(loaded);
    if (op.completed) op.completed();
}

// ---------------------------------------------------------------------------------------------

void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Engine::Current().Instantiate(prefab, parent); }

} // namespace hideout
