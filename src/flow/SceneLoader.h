#pragma once
#include <string>
#include <vector>

#include "platform/core/SingletonPattern.h"

namespace hideout {

// The level catalogue: picks the level of the next match.
class SceneLoader : public SingletonPattern<SceneLoader> {
public:
    SceneLoader() { receivesFrameSteps_ = false; }

    struct LevelsName {
        std::string levelName;
    };
    std::vector<LevelsName> levels;

    int TotalLevels() const { return static_cast<int>(levels.size()); }
    // Any entry, drawn uniformly; empty (with a warning) when the catalogue is empty.
    std::string GetRandomLevel() const;
    static std::string GetActiveSceneName();
};

} // namespace hideout
