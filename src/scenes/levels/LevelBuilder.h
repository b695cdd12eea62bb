#pragma once
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuildSource.h"
#include "scenes/levels/LevelData.h"

namespace hideout {

class GameObject;

// Object names of a built level.
struct LevelObjects {
    static constexpr const char* kRoot = "Level";
    static constexpr const char* kFloor = "Floor";
    static constexpr const char* kWalls = "Walls";
    static constexpr const char* kProps = "Props";
    static constexpr const char* kLight = "Light";
    static constexpr const char* kSpawnPoints = "SpawnPoints"; // children "SpawnPoint0", ...
    static constexpr const char* kSeekers = "Seekers";         // children "Seeker0", ... at the spawns
    static constexpr const char* kRoamPoint = "RoamPoint";     // children of each seeker: "RoamPoint0", ...
};

// Bakes the nav mesh from the level's collision shapes (floor walkable, props and walls
// obstacles), then builds the level under a root "Level" (see LevelObjects): floor, walls and props
// with meshes, materials, colliders and layers; the light and the render settings; spawn and roam
// points. A level whose mesh cannot be baked builds nothing: null, with the reason in `error`.
GameObject* BuildLevel(const LevelData& level, std::string* error = nullptr);

// The collision shapes of a level in world space, as the nav mesh bake sees them.
std::vector<NavMeshBuildSource> LevelNavSources(const LevelData& level);

} // namespace hideout
