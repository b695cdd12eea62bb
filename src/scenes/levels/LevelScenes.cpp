/*
 * Lists the level files in the assets folder and registers a scene for each. A file's contents are
 * read only when its scene is built, so a malformed level shows up then and not at registration.
 * The scene callback builds the level first and hands its root to BuildMatch, or reports the error
 * to the engine.
 */
#include "scenes/levels/LevelScenes.h"

#include "scenes/match/MatchScene.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/AssetPath.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"

namespace hideout {

namespace {

constexpr size_t kMaxLevelName = 64;

// Allows neither dots nor separators, so a name like "../x" never becomes part of a path.
bool IsLevelName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLevelName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

} // namespace

std::vector<std::string> LevelNames() {
    std::vector<std::string> names;
    const auto folder = AssetPath("levels");
    if (!folder) return names;
    std::error_code ec;
    // The error_code overloads do not throw; a folder that cannot be read ends the loop with the
    // names found so far.
    for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".json" || !it->is_regular_file(ec)) continue;
        const std::string stem = path.stem().string();
        if (IsLevelName(stem))
            names.push_back(stem);
        else
            Log::Warning("Level file with an unusable name skipped: " + Log::Quote(path.filename().string()));
    }
    // Directory order is unspecified, and the sort makes the registration order repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

GameObject* BuildLevelScene(std::string_view name, std::string* error) {
    auto fail = [&](const std::string& message) -> GameObject* {
        Log::Error(message);
        if (error) *error = message;
        return nullptr;
    };
    // Escaped because the name has not been checked yet and goes into the log.
    const std::string display = "assets/levels/" + Log::Escape(name) + ".json";
    if (!IsLevelName(name)) return fail(display + ": not a level name");
    const auto file = AssetPath("levels/" + std::string(name) + ".json");
    if (!file) return fail(display + ": the assets folder was not found");
    LevelLoadResult loaded = LevelLoader::LoadFile(*file, display);
    if (!loaded.ok()) return fail(loaded.error);
    std::string why;
    GameObject* level = BuildLevel(*loaded.level, &why);
    if (!level) return fail(display + ": " + why);
    return level;
}

int RegisterLevelScenes(Engine& engine) {
    int count = 0;
    for (const std::string& name : LevelNames()) {
        if (engine.BuildIndexOf(name) >= 0) {
            Log::Warning("Level " + name + " skipped: a scene of that name exists");
            continue;
        }
        // Captures the name by value: the list it comes from is gone by the time the scene is
        // built.
        engine.RegisterScene(name, [name] {
            std::string error;
            if (GameObject* level = BuildLevelScene(name, &error))
                BuildMatch(level);
            else
                Engine::Current().FailSceneBuild(error);
        });
        ++count;
    }
    return count;
}

} // namespace hideout
