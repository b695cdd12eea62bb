/*
 * Stands in for an analytics package by writing what it is told to the package's log file through
 * AnalyticsLog. The dependency check is handed to DependencyCheck, which the Input hook feeds with
 * the run time on each frame; logging does not wait for its result.
 */
#include "platform/services/FirebasePackage.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "platform/core/Time.h"
#include "platform/services/AnalyticsLog.h"

namespace hideout {

FirebasePackage::FirebasePackage(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { check_.Tick(Time::unscaledTimeAsDouble()); }, -900);
}

// The hook goes first, so no Tick can reach check_ while it is destroyed and its thread joined.
FirebasePackage::~FirebasePackage() { engine_.RemoveHook(hook_); }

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
    // Everything the check needs is taken here, on the main thread.
    const double now = Time::unscaledTimeAsDouble();
    // The thread gets its own copies of the path and the forced result and never touches this
    // object. The done callback runs on that thread too, so it must not assume the main one.
    check_.Start(now, now + checkSeconds_, [done = std::move(done), file = AnalyticsLog::FileFor(kPackage), forced = forced_] {
        if (done) done(Check(file, forced));
    });
}

FirebasePackage::DependencyStatus FirebasePackage::Check(const std::filesystem::path& file,
                                                         std::optional<DependencyStatus> forced) {
    if (forced) return *forced;
    // The package's one dependency here: a file it can append to.
    std::error_code ec;
    // An error here is not examined, because a missing folder makes the open below fail and is
    // reported there.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Append mode leaves existing events intact; a missing file is created empty.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return DependencyStatus::UnavailablePermission;
    close(fd);
    return DependencyStatus::Available;
}

void FirebasePackage::SetLogLevelDebug() { AnalyticsLog::Record(kPackage, "set_log_level", {{"level", "debug"}}); }

void FirebasePackage::DefaultInstance() {
    if (appStarted_) return;
    appStarted_ = true;
    AnalyticsLog::Record(kPackage, "app_started", {{"crash_reporting", true}});
}

void FirebasePackage::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value keeps its JSON type, text, floating point or integer. A repeated name keeps its
    // first place but takes the last value.
    for (const AnalyticsParameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    AnalyticsLog::Record(kPackage, name, params);
}

} // namespace hideout
