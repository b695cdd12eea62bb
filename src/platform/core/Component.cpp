/*
 * Gives a component its tasks, timed calls and enabled switch by forwarding to the current engine
 * and its scheduler. StartTask and the Invoke forms meet in StartTaskState, which makes this
 * component the task's owner; timed calls are ordinary tasks that carry a name, and cancelling or
 * querying goes by that name. With no engine running, a start yields an empty handle and the
 * queries answer false.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Transform.h"

namespace hideout {

namespace {
Task<void> DelayedCall(double delay, std::function<void()> call) {
    co_await WaitSeconds(delay);
    call();
}
// The wait follows each call, so delay 2 and repeat 0.5 call at about 2, 2.5 and 3 seconds. The
// loop has no exit of its own: the task has to be stopped.
Task<void> RepeatingCall(double delay, double repeat, std::function<void()> call) {
    co_await WaitSeconds(delay);
    for (;;) {
        call();
        co_await WaitSeconds(repeat);
    }
}
} // namespace

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

// The flag changes even without an engine; with one, OnEnable or OnDisable runs inside this call
// if the object's state allows it.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject::TreeChanged();
    if (Engine* e = Engine::TryCurrent()) e->ComponentEnabledChanged(this);
}

// enabled_ alone is not enough: enableState_ stays false until the engine enables the component,
// for instance while its object waits in a build scope.
bool Component::isActiveAndEnabled() const { return enabled_ && enableState_ && gameObject_ && gameObject_->activeInHierarchy(); }

TaskHandle Component::StartTaskState(Task<void> task, std::string name, bool stopOnDeactivate,
                                     std::function<Task<void>()> factory) {
    Engine* e = Engine::TryCurrent();
    // Like the engines: a task cannot start on an inactive or destroyed object.
    if (!e || IsDestroyPending() || !gameObject_ || !gameObject_->activeInHierarchy()) return {};
    return TaskHandle(e->tasks().Start(std::move(task), this, std::move(name), stopOnDeactivate, std::move(factory)));
}

TaskHandle Component::StartTask(Task<void> task) { return StartTaskState(std::move(task), {}, true, nullptr); }

TaskHandle Component::StartTask(std::function<Task<void>()> factory) {
    if (!factory) return {};
    return StartTaskState(Task<void>(), {}, true, std::move(factory));
}

void Component::StopTask(TaskHandle& handle) { handle.Stop(); }

void Component::StopAllTasks() {
    if (Engine* e = Engine::TryCurrent()) e->tasks().StopOwnedBy(this, true);
}

// An empty name becomes "Invoke", so a delayed call carries a name, unlike the tasks of StartTask.
void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    if (!call) return;
    StartTaskState(DelayedCall(delaySeconds, std::move(call)), name.empty() ? "Invoke" : name, false, nullptr);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> call) {
    if (!call) return;
    // A repeat of zero would call every frame; the engines refuse it, and so do we.
    if (!(repeatSeconds > 0.0f)) return;
    StartTaskState(RepeatingCall(delaySeconds, repeatSeconds, std::move(call)), name.empty() ? "Invoke" : name, false, nullptr);
}

void Component::CancelInvoke(const std::string& name) {
    if (Engine* e = Engine::TryCurrent()) e->tasks().StopNamed(this, name);
}

void Component::CancelInvoke() {
    Engine* e = Engine::TryCurrent();
    if (!e || liveTasks_ == 0) return;
    e->tasks().StopNamed(this, {});
}

bool Component::IsInvoking(const std::string& name) const {
    Engine* e = Engine::TryCurrent();
    return e && liveTasks_ > 0 && e->tasks().HasNamed(this, name);
}

bool Component::IsInvoking() const {
    Engine* e = Engine::TryCurrent();
    return e && liveTasks_ > 0 && e->tasks().HasAnyNamed(this);
}

} // namespace hideout
