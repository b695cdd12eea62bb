/*
 * Runs a simulated dependency check on a worker thread and writes app and event records to the
 * package's log. A frame hook copies the run time into an atomic and wakes the worker, which waits
 * for its deadline, probes the log file and reports a status. The worker shares only that clock,
 * the stop flag, the mutex and the condition variable with the other methods.
 */
#include "platform/services/FirebasePackage.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

#include "platform/core/Time.h"
#include "platform/services/AnalyticsLog.h"

namespace hideout {

FirebasePackage::FirebasePackage(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input,
        [this] {
            // Notified without the mutex, so a wake-up can fall between the worker's test and its
            // wait; the timeout in Run bounds that delay.
            runTime_.store(Time::unscaledTimeAsDouble());
            wake_.notify_all();
        },
        -900);
}

// The hook goes first because it captures this. The join then holds the members alive until the
// worker, and a callback it may be running, has ended.
FirebasePackage::~FirebasePackage() {
    engine_.RemoveHook(hook_);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string_view FirebasePackage::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void FirebasePackage::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (started_) return;
    started_ = true;
    // Everything the thread needs is taken here, on the main thread.
    const double readyAt = Time::unscaledTimeAsDouble() + checkSeconds_;
    // Seeds the clock so that the worker doesn't start from 0.0. Asked at 12.0 with the default
    // 0.5 seconds, the check is due at 12.5.
    runTime_.store(Time::unscaledTimeAsDouble());
    // The path and the forced result are copied in, so a later ForceResult doesn't touch a check
    // already under way.
    thread_ = std::thread([this, done = std::move(done), file = AnalyticsLog::FileFor(kPackage), readyAt,
                           forced = forced_]() mutable { Run(std::move(done), std::move(file), readyAt, forced); });
}

void FirebasePackage::Run(std::function<void(DependencyStatus)> done, std::filesystem::path file, double readyAt,
                          std::optional<DependencyStatus> forced) {
    {
        std::unique_lock lock(mutex_);
        // The check takes its time in run time, which the main thread publishes every frame.
        while (!stop_ && runTime_.load() + 1e-9 < readyAt) wake_.wait_for(lock, std::chrono::milliseconds(50));
        // Destroyed before the deadline: the thread ends without calling done.
        if (stop_) return;
    }
    DependencyStatus status = DependencyStatus::Available;
    if (forced) {
        status = *forced;
    } else {
        // The package's one dependency here: a file it can append to.
        std::error_code ec;
        // A failure here doesn't throw; it shows up as the open below failing.
        std::filesystem::create_directories(file.parent_path(), ec);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            status = DependencyStatus::UnavailablePermission;
        else
            close(fd);
    }
    // The mutex was released before the probe, so done runs without holding it.
    if (done) done(status);
}

void FirebasePackage::SetLogLevelDebug() { AnalyticsLog::Record(kPackage, "set_log_level", {{"level", "debug"}}); }

void FirebasePackage::DefaultInstance() {
    if (appStarted_) return;
    appStarted_ = true;
    AnalyticsLog::Record(kPackage, "app_started", {{"crash_reporting", true}});
}

void FirebasePackage::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visit keeps each value's own JSON type. A repeated name overwrites the earlier value.
    for (const AnalyticsParameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    AnalyticsLog::Record(kPackage, name, params);
}

} // namespace hideout
