#include "flow/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace hideout {

std::string SceneLoader::GetRandomLevel() const {
    if (levels.empty()) {
        Log::Warning("SceneLoader: no levels in the catalogue");
        return {};
    }
    // Every level of the catalogue can be drawn, the last one included.
    return levels[static_cast<size_t>(Random::Range(0, TotalLevels()))].levelName;
}

std::string SceneLoader::GetActiveSceneName() { return SceneManager::GetActiveScene().name; }

} // namespace hideout
