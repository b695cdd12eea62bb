#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Object.h"

namespace hideout {

class Component;
template <class T = void>
class Task;

enum class TaskWait { None, NextFrame, EndOfFrame, GameTime, RealTime, Condition };

// The bookkeeping of one started task (its outermost coroutine and whatever it awaits).
struct TaskState {
    std::coroutine_handle<> root;   // outermost frame, destroyed by the scheduler
    std::coroutine_handle<> resume; // innermost suspended frame
    TaskWait wait = TaskWait::None;
    double until = 0;
    int64_t issuedFrame = 0;
    int64_t issuedEndPass = 0;
    std::function<bool()> condition;
    Component* owner = nullptr;              // cleared when the task ends
    std::shared_ptr<ObjectToken> ownerToken; // for restarting after the end
    std::string name;                        // delayed calls carry their name
    bool stopOnDeactivate = true;            // frame tasks stop with their object; delayed calls do not
    bool running = false;
    bool finished = false;
    std::function<Task<void>()> factory; // set when the task can be restarted
};

namespace detail {
int64_t CurrentFrame();
int64_t EndOfFramePasses();
double GameTimeNow();
double RealTimeNow();
void ReportTaskFailure(const TaskState* state);

template <class T>
struct TaskPromiseBase {
    TaskState* root = nullptr;
    std::coroutine_handle<> continuation;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto& p = h.promise();
            if (p.continuation && p.root && !p.root->finished) return p.continuation;
            if (p.root && !p.continuation) p.root->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    // A failing task is logged and stopped as a whole; the failure never leaves the task.
    void unhandled_exception() noexcept {
        ReportTaskFailure(root);
        if (root) root->finished = true;
        continuation = {};
    }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

template <class P>
inline void Park(std::coroutine_handle<P> h, TaskWait wait) {
    TaskState* s = h.promise().root;
    s->resume = h;
    s->wait = wait;
    s->issuedFrame = CurrentFrame();
    s->issuedEndPass = EndOfFramePasses();
}

} // namespace detail

// A frame task: a coroutine run on the main thread across frames. Lazy: it runs once started by
// Component::StartTask or awaited by another task.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() {
        if (h_) h_.destroy();
    }

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // co_await task: runs the inner task within the outer one and yields its value.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().root = parent.promise().root;
        h_.promise().continuation = parent;
        return h_;
    }
    T await_resume() {
        if constexpr (!std::is_void_v<T>) {
            if (h_ && h_.promise().value) return std::move(*h_.promise().value);
            return T{};
        }
    }

private:
    Handle h_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
} // namespace detail

// Awaitables. None of them resumes in the frame it was awaited in, except a condition that
// already holds and the end-of-frame wait issued before the end of the frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::Park(h, TaskWait::NextFrame);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::Park(h, TaskWait::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Game seconds: follows the time scale (never ends while it is 0).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::Park(h, TaskWait::GameTime);
        h.promise().root->until = detail::GameTimeNow() + (seconds > 0 ? seconds : 0);
    }
    void await_resume() const noexcept {}
};

// Real seconds: ignores the time scale.
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::Park(h, TaskWait::RealTime);
        h.promise().root->until = detail::RealTimeNow() + (seconds > 0 ? seconds : 0);
    }
    void await_resume() const noexcept {}
};

// Checked once a frame after Update; does not wait at all when it already holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition || condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Park(h, TaskWait::Condition);
        h.promise().root->condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c || !c(); }) {}
};

// Handle to a started task: stop it, ask whether it still runs, or restart it when it was started
// from a factory.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    // Stops the task and starts it again from its factory; false when it has none or its owner is gone.
    bool Restart();
    explicit operator bool() const { return IsRunning(); }

private:
    std::shared_ptr<TaskState> state_; // kept after the end, so that a restart still knows its factory
};

} // namespace hideout
