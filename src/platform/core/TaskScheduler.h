#pragma once
#include <memory>
#include <vector>

#include "platform/core/Task.h"

namespace hideout {

class Component;

// Resumes frame tasks whose wait is over. Owned by the engine.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();

    // Runs the task at once up to its first wait.
    std::shared_ptr<TaskState> Start(Task<void> task, Component* owner, std::string name, bool stopOnDeactivate,
                                     std::function<Task<void>()> factory);
    void Stop(const std::shared_ptr<TaskState>& state);
    // Stops the tasks of `owner`; with `deactivation` only those that stop with their object.
    void StopOwnedBy(const Component* owner, bool deactivation);
    // Delayed calls of `owner` with that name; all of them when the name is empty.
    void StopNamed(const Component* owner, const std::string& name);
    bool HasNamed(const Component* owner, const std::string& name) const;
    bool HasAnyNamed(const Component* owner) const;

    void RunDue();        // after Update: everything but the end-of-frame waits
    void RunEndOfFrame(); // after rendering
    void StopAll();

    size_t liveCount() const;
    int64_t endOfFramePasses() const { return endPasses_; }

private:
    void Resume(const std::shared_ptr<TaskState>& s);
    void Finish(TaskState& s);
    void Compact();

    std::vector<std::shared_ptr<TaskState>> tasks_;
    int64_t endPasses_ = 0;
    bool dirty_ = false;
};

} // namespace hideout
