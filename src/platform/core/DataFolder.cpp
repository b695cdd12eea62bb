/*
 * Chooses the data folder once and caches it, with one mutex guarding the override and the cached
 * result. The first Path() call picks the folder, creates it and clears old temporaries.
 * SetOverride and ResetForTests drop the cached result, so the next Path() chooses again, but
 * paths already handed out still name the old folder.
 */
#include "platform/core/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

namespace hideout {
namespace fs = std::filesystem;
namespace {

struct State {
    std::mutex mutex;
    std::optional<fs::path> override;
    std::optional<fs::path> resolved;
};

State& state() {
    // Built on first use, so code that runs during static initialisation can ask for the folder
    // too.
    static State s;
    return s;
}

// An environment folder counts only when set, non-empty and absolute.
std::optional<fs::path> EnvFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path Choose(const std::optional<fs::path>& override) {
    std::error_code ec;
    if (override) {
        // Run from /work, an override of a/../save becomes /work/save. If the absolute path can't
        // be formed, the override is used as given.
        fs::path abs = fs::absolute(*override, ec);
        return (ec ? *override : abs).lexically_normal();
    }
    if (auto xdg = EnvFolder("XDG_DATA_HOME")) return (*xdg / "hideout").lexically_normal();
    if (auto home = EnvFolder("HOME")) return (*home / ".local" / "share" / "hideout").lexically_normal();
    fs::path abs = fs::absolute("hideout-data", ec);
    return ec ? fs::path("hideout-data") : abs.lexically_normal();
}

} // namespace

fs::path DataFolder::Path() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.resolved) {
        s.resolved = Choose(s.override);
        // A failed creation is logged and the path is still cached and returned, so it isn't tried
        // again until the cache is dropped.
        if (!FileUtil::EnsureDirectory(*s.resolved))
            Log::Error("Cannot create data folder " + s.resolved->string());
        else
            FileUtil::RemoveStaleTemporaries(*s.resolved); // left by a run killed in the middle of a save
    }
    return *s.resolved;
}

void DataFolder::SetOverride(std::optional<fs::path> folder) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // An empty path counts as no override, which brings the environment folders back into play.
    if (folder && folder->empty()) folder.reset();
    s.override = std::move(folder);
    s.resolved.reset();
}

void DataFolder::ResetForTests() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.override.reset();
    s.resolved.reset();
}

} // namespace hideout
