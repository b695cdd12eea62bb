#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace hideout {

// Runs a value-producing frame task on behalf of an owner component and keeps its last value.
template <class T>
class TaskWithData {
public:
    std::optional<T> result;
    TaskHandle handle;

    // The task to await: it runs `target` to its end and keeps what it produced.
    Task<void> Run(Task<T> target) { result = co_await std::move(target); }
};

} // namespace hideout
