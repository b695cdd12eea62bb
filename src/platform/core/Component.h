#pragma once
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace hideout {

class GameObject;
class Transform;

// A behaviour attached to a game object. Steps are called by the engine (see FrameOrder.h):
// OnCreate when the object is first active in the hierarchy, OnEnable/OnDisable while the
// component is enabled and the object active, Start once before the first Update.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Frame tasks owned by this component; they stop when its object is deactivated or destroyed.
    // A task runs at once up to its first wait. Start a capturing lambda coroutine through the
    // factory form: the task keeps the closure alive (and can restart from it).
    TaskHandle StartTask(Task<void> task);
    TaskHandle StartTask(std::function<Task<void>()> factory);
    void StopTask(TaskHandle& handle);
    void StopAllTasks();

    // Delayed calls by name, in game time. They survive deactivation and die with the component.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Components without per-frame steps (Transform, colliders...) stay out of the update lists.
    bool receivesFrameSteps_ = true;

private:
    friend class Engine;
    friend class GameObject;
    friend class TaskScheduler;
    TaskHandle StartTaskState(Task<void> task, std::string name, bool stopOnDeactivate, std::function<Task<void>()> factory);

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // its object's, set with gameObject_
    bool enabled_ = true;
    bool created_ = false;     // OnCreate ran
    bool enableState_ = false; // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    int updateSlot_ = -1; // index in the engine's behaviour list
    int liveTasks_ = 0;
};

} // namespace hideout

#include "platform/core/GameObject.h"

namespace hideout {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
} // namespace hideout
