/*
 * Keeps started coroutine tasks in a list of shared TaskState records and resumes them when their
 * wait is over. Start runs a task up to its first wait, where the awaitable stores the innermost
 * frame and the kind of wait in the record; RunDue and RunEndOfFrame later test that wait and call
 * Resume. Finish destroys the root frame and settles the owner's task count. A finished record
 * stays listed with an empty root until Compact runs at the end of a pass, so stopping a task
 * during a pass shifts no index.
 */
#include "platform/core/TaskScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hideout {

namespace detail {
int64_t CurrentFrame() { return Time::frameCount(); }
int64_t EndOfFramePasses() {
    Engine* e = Engine::TryCurrent();
    return e ? e->tasks().endOfFramePasses() : 0;
}
double GameTimeNow() { return Time::timeAsDouble(); }
double RealTimeNow() { return Time::unscaledTimeAsDouble(); }
// Must be called while an exception is being handled, as from unhandled_exception: the bare throw
// rethrows it to read its text, and with none in flight it would end the program.
void ReportTaskFailure(const TaskState* state) {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) { what = e.what(); } catch (...) {
    }
    std::string owner = state && state->owner ? state->owner->name() : std::string("?");
    Log::Error("Frame task of " + owner + " failed: " + what);
}
} // namespace detail

TaskScheduler::TaskScheduler() = default;
TaskScheduler::~TaskScheduler() { StopAll(); }

std::shared_ptr<TaskState> TaskScheduler::Start(Task<void> task, Component* owner, std::string name, bool stopOnDeactivate,
                                                std::function<Task<void>()> factory) {
    auto s = std::make_shared<TaskState>();
    s->factory = std::move(factory);
    // A lambda coroutine keeps its captures in its closure: call the copy that lives in the state.
    if (!task.Valid() && s->factory) task = s->factory();
    auto handle = task.Release();
    if (!handle) return nullptr;
    s->root = handle;
    s->resume = handle;
    s->owner = owner;
    if (owner) s->ownerToken = owner->token();
    s->name = std::move(name);
    s->stopOnDeactivate = stopOnDeactivate;
    // Set before the first resume, because the awaitables and the final suspend reach the record
    // through the promise, and awaited tasks copy this pointer from their parent.
    handle.promise().root = s.get();
    tasks_.push_back(s);
    // Counted before the first run: a task that ends without waiting is finished inside Resume,
    // which lowers the count again.
    if (owner) ++owner->liveTasks_;
    Resume(s);
    return s;
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& keep) {
    TaskState& s = *keep;
    s.wait = TaskWait::None;
    s.condition = nullptr;
    // While this is set, Finish only marks the task. A task that stops itself thus runs on to its
    // next suspension and is freed by the check below.
    s.running = true;
    s.resume.resume();
    s.running = false;
    // The flag is tested too because a failure in an awaited task, or a stop from inside, ends the
    // whole task while the root frame is not done.
    if (s.finished || s.root.done()) Finish(s);
}

// Frees the coroutine frames of a task that ended or was stopped.
void TaskScheduler::Finish(TaskState& s) {
    s.finished = true;
    s.wait = TaskWait::None;
    if (s.running) return; // destroyed once it has suspended
    if (s.root) {
        auto root = s.root;
        // Cleared before the destroy: destructors of the frame's locals may stop this same task
        // again, and Stop ignores an empty root.
        s.root = {};
        s.resume = {};
        // Awaited tasks go with it, since their Task objects live in the frames that await them.
        root.destroy();
    }
    if (s.owner) {
        --s.owner->liveTasks_;
        s.owner = nullptr;
    }
    dirty_ = true;
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& state) {
    if (state && state->root) Finish(*state);
}

void TaskScheduler::StopOwnedBy(const Component* owner, bool deactivation) {
    if (!owner || owner->liveTasks_ == 0) return;
    // The size is read anew and the record held by a copy, as destructors run by Finish may add to
    // the list.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        auto s = tasks_[i];
        if (s->owner == owner && s->root && (!deactivation || s->stopOnDeactivate)) Finish(*s);
    }
}

void TaskScheduler::StopNamed(const Component* owner, const std::string& name) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        auto s = tasks_[i];
        if (s->owner == owner && s->root && !s->finished && !s->name.empty() && (name.empty() || s->name == name)) Finish(*s);
    }
}

bool TaskScheduler::HasNamed(const Component* owner, const std::string& name) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& s) { return s->owner == owner && s->root && !s->finished && s->name == name; });
}

bool TaskScheduler::HasAnyNamed(const Component* owner) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& s) { return s->owner == owner && s->root && !s->finished && !s->name.empty(); });
}

void TaskScheduler::RunDue() {
    const int64_t frame = Time::frameCount();
    const double gameNow = Time::timeAsDouble();
    const double realNow = Time::unscaledTimeAsDouble();
    const size_t count = tasks_.size(); // tasks started during this pass already ran
    for (size_t i = 0; i < count; ++i) {
        TaskState& s = *tasks_[i];
        // A wait issued in frame 10 is first tested in frame 11, so a task resumed by this pass
        // cannot come due twice in it.
        if (!s.root || s.finished || s.running || s.issuedFrame >= frame) continue;
        bool due = false;
        switch (s.wait) {
            case TaskWait::NextFrame:
                due = true;
                break;
            case TaskWait::GameTime:
                due = gameNow >= s.until;
                break;
            case TaskWait::RealTime:
                due = realNow >= s.until;
                break;
            case TaskWait::Condition:
                due = !s.condition || s.condition();
                break;
            case TaskWait::EndOfFrame:
            case TaskWait::None:
                break;
        }
        // Evaluating the condition may itself have stopped the task, so its state is checked
        // again.
        if (due && s.root && !s.finished) Resume(tasks_[i]);
    }
    Compact();
}

void TaskScheduler::RunEndOfFrame() {
    ++endPasses_;
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        TaskState& s = *tasks_[i];
        if (!s.root || s.finished || s.running || s.wait != TaskWait::EndOfFrame) continue;
        // With the counter raised from 4 to 5 above, a wait issued earlier carries 4 and is due;
        // one issued during this pass carries 5 and stays for the next.
        if (s.issuedEndPass >= endPasses_) continue;
        Resume(tasks_[i]);
    }
    Compact();
}

void TaskScheduler::StopAll() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        auto s = tasks_[i];
        s->running = false;
        Finish(*s);
    }
    tasks_.clear();
}

size_t TaskScheduler::liveCount() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return s->root && !s->finished; }));
}

void TaskScheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->root; }), tasks_.end());
}

bool TaskHandle::IsRunning() const { return state_ && state_->root && !state_->finished; }

void TaskHandle::Stop() {
    if (!state_) return;
    if (Engine* e = Engine::TryCurrent()) e->tasks().Stop(state_);
}

bool TaskHandle::Restart() {
    auto s = state_;
    if (!s || !s->factory) return false;
    auto factory = s->factory;
    // Finish clears the owner pointer, so the token is what leads back to the component after the
    // stop, and it shows whether that still exists.
    auto ownerToken = s->ownerToken;
    Stop();
    auto* owner = ownerToken ? dynamic_cast<Component*>(ownerToken->object) : nullptr;
    if (!owner || owner->IsDestroyPending()) return false;
    *this = owner->StartTask(factory);
    return true;
}

} // namespace hideout
