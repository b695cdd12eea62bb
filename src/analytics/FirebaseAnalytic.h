#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/VelaSingleton.h"
#include "platform/core/Task.h"
#include "platform/services/FirebasePackage.h"

namespace hideout {

// Reports screens and advertisement revenue to the analytics package once its dependency check
// has passed. The check finishes on the package's own thread, which only sets the ready flag;
// everything sent before that is dropped, not queued.
class FirebaseAnalytic : public VelaSingleton<FirebaseAnalytic> {
public:
    using DependencyStatus = FirebasePackage::DependencyStatus;

    // Ready: set from the check's thread, read before each event.
    bool isInitialzed() const { return state_->ready.load(); }

    void InitCrashlytics();
    // The filtered name as an event without parameters (only when ready).
    void LogScreen(const std::string& str);
    // The "ad_impression" event with the parameters in the caller's order (only when ready). The
    // AppLovin MAX and LevelPlay adapters report each paid impression here.
    void LogRevenue(const std::vector<AnalyticsParameter>& parameters);
    // An event name from a screen text: leading full stops, digits and spaces removed, spaces made
    // underscores, every run of other characters than ASCII letters, digits and '_' made one '_'.
    static std::string Filter(std::string_view str);

protected:
    void Start() override;
    void Update() override;

private:
    // Shared with the check's thread, which may finish after this component is gone.
    struct State {
        std::atomic<bool> ready{false};
        std::atomic<int> failure{-1}; // the failed check's status, until the main thread logs it
    };
    Task<void> FirstRun();
    void StartApp();

    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool appStarted_ = false;
};

} // namespace hideout
