/*
 * Starts the Firebase dependency check and, once it has passed, forwards screen and revenue
 * events. The check's callback touches nothing but the atomics in state_, which Update polls on
 * each frame to log a failure or start the app. StartApp is also called ahead of each event,
 * because an event can arrive after the check passes but before the next Update.
 */
#include "analytics/FirebaseAnalytic.h"

#include "platform/core/Log.h"

namespace hideout {
namespace {

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

} // namespace

std::string FirebaseAnalytic::Filter(std::string_view str) {
    size_t start = 0;
    while (start < str.size() && (str[start] == '.' || str[start] == ' ' || (str[start] >= '0' && str[start] <= '9'))) ++start;
    std::string out;
    bool inRun = false;
    // "3. Level 12 - Boss!" loses "3. " and becomes "Level_12___Boss_". A space turns into an
    // underscore that counts as a name character, so it ends a run and neighbouring spaces are not
    // merged; only other characters collapse.
    for (char c : str.substr(start)) {
        if (c == ' ') c = '_';
        if (IsNameCharacter(c)) {
            out.push_back(c);
            inRun = false;
        } else if (!inRun) {
            out.push_back('_');
            inRun = true;
        }
    }
    return out;
}

void FirebaseAnalytic::Start() {
    if (IsInstance()) StartTask([this] { return FirstRun(); });
}

Task<void> FirebaseAnalytic::FirstRun() {
    InitCrashlytics();
    co_await NextFrame{};
}

void FirebaseAnalytic::InitCrashlytics() {
    FirebasePackage& package = FirebasePackage::Current();
    package.CheckAndFixDependenciesAsync([state = state_](DependencyStatus status) {
        // On the check's thread: only the flags.
        if (status == DependencyStatus::Available)
            state->ready.store(true);
        else
            state->failure.store(static_cast<int>(status));
    });
    package.SetLogLevelDebug();
}

void FirebaseAnalytic::Update() {
    // Taking the value and putting -1 back in one step makes each failure logged once, even though
    // the callback writes from another thread.
    const int failure = state_->failure.exchange(-1);
    if (failure >= 0)
        Log::Error("Could not resolve all Firebase dependencies: " +
                   std::string(FirebasePackage::StatusName(static_cast<DependencyStatus>(failure))));
    // The app, and its crash reporting, starts once the check has passed, not at the first event.
    if (isInitialzed()) StartApp();
}

void FirebaseAnalytic::StartApp() {
    // Reached from Update and from both event methods; the flag keeps the default app from being
    // requested again.
    if (appStarted_) return;
    appStarted_ = true;
    FirebasePackage::Current().DefaultInstance();
}

void FirebaseAnalytic::LogScreen(const std::string& str) {
    if (!isInitialzed()) return;
    StartApp();
    const std::string name = Filter(str);
    Log::Info(name);
    FirebasePackage::Current().LogEvent(name);
}

void FirebaseAnalytic::LogRevenue(const std::vector<AnalyticsParameter>& parameters) {
    if (!isInitialzed()) return;
    StartApp();
    FirebasePackage::Current().LogEvent("ad_impression", parameters);
}

} // namespace hideout
