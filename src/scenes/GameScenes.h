#pragma once
#include <filesystem>
#include <optional>

namespace hideout {

class Engine;

// Registers every scene of the game in build order: the splash (index 0) first.
void RegisterGameScenes(Engine& engine);

// The build's service settings: assets/config/services.json.
std::optional<std::filesystem::path> ShippedServicesFile();

} // namespace hideout
