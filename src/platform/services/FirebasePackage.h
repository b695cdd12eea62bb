#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/DependencyCheck.h"

namespace hideout {

// One named value of an analytics event, in the order the caller lists them.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

// The simulated analytics package (app, crash reporting and events). Its dependency check
// finishes some run time after it was asked for (DependencyCheck: on a thread of its own where
// there are threads), so that the game sees it not ready in its first frames; the check makes
// sure the package's file can be written. Events go to analytics/firebase.jsonl. Everything but
// the check runs on the main thread.
class FirebasePackage final : public EngineService {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther
    };
    static constexpr const char* kPackage = "firebase";
    static constexpr double kDefaultCheckSeconds = 0.5;

    explicit FirebasePackage(Engine& engine);
    ~FirebasePackage() override;
    FirebasePackage(const FirebasePackage&) = delete;
    FirebasePackage& operator=(const FirebasePackage&) = delete;

    static FirebasePackage& Current() { return Engine::Current().Service<FirebasePackage>(); }
    static std::string_view StatusName(DependencyStatus status);

    // Starts the check (once; a second call is ignored). `done` runs once, where the check runs.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    void SetLogLevelDebug();
    // The default app: started with the first call, with its crash reporting.
    void DefaultInstance();
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});

    // The simulation (tests): how many run seconds the check takes, and a result it must give.
    static void SetCheckSeconds(double seconds) { checkSeconds_ = seconds; }
    static void ForceResult(std::optional<DependencyStatus> status) { forced_ = status; }

private:
    static DependencyStatus Check(const std::filesystem::path& file, std::optional<DependencyStatus> forced);

    Engine& engine_;
    int hook_ = 0;
    DependencyCheck check_;
    bool started_ = false;
    bool appStarted_ = false;

    inline static double checkSeconds_ = kDefaultCheckSeconds;
    inline static std::optional<DependencyStatus> forced_;
};

} // namespace hideout
