/*
 * Turns the level files of the assets folder into scenes. LevelNames lists the usable names and
 * RegisterLevelScenes registers a scene for each. The file is read only when its scene is built,
 * so an error inside it shows up then and not at registration.
 */
#include "scenes/LevelScenes.h"

#include "scenes/MatchScene.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/AssetPath.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelLoader.h"

namespace hideout {

namespace {

constexpr size_t kMaxLevelName = 64;

bool IsLevelName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLevelName) return false;
    // Dots and separators are not allowed, so a name that passes can go straight into a file path:
    // "a/b" and ".." both fail. The plain ranges do not depend on the locale.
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
    // If opening or advancing fails, the loop ends and the names found so far are returned.
    for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        // The comparison is case-sensitive, so a file ending in .JSON is left out without a
        // warning.
        if (path.extension() != ".json" || !it->is_regular_file(ec)) continue;
        const std::string stem = path.stem().string();
        if (IsLevelName(stem))
            names.push_back(stem);
        else
            Log::Warning("Level file with an unusable name skipped: " + path.filename().string());
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It goes by
    // characters, which puts level10 before level2.
    std::sort(names.begin(), names.end());
    return names;
}

GameObject* BuildLevelScene(std::string_view name) {
    const std::string display = "assets/levels/" + std::string(name) + ".json";
    if (!IsLevelName(name)) {
        Log::Error(display + ": not a level name");
        return nullptr;
    }
    const auto file = AssetPath("levels/" + std::string(name) + ".json");
    if (!file) {
        Log::Error(display + ": the assets folder was not found");
        return nullptr;
    }
    LevelLoadResult loaded = LevelLoader::LoadFile(*file, display);
    if (!loaded.ok()) {
        Log::Error(loaded.error);
        return nullptr;
    }
    return BuildLevel(*loaded.level);
}

int RegisterLevelScenes(Engine& engine) {
    int count = 0;
    for (const std::string& name : LevelNames()) {
        // Scenes registered earlier win: a level file called MainMenu is skipped, as the menu
        // already holds that name.
        if (engine.BuildIndexOf(name) >= 0) {
            Log::Warning("Level " + name + " skipped: a scene of that name exists");
            continue;
        }
        // The name is copied into the function, because the list it comes from is gone by the time
        // the scene is built. When the level cannot be loaded, BuildMatch is not run.
        engine.RegisterScene(name, [name] {
            if (GameObject* level = BuildLevelScene(name)) BuildMatch(level);
        });
        ++count;
    }
    return count;
}

} // namespace hideout
