#pragma once

namespace hideout {

class Engine;

// Registers every scene of the game in build order: the splash (index 0) first.
void RegisterGameScenes(Engine& engine);

} // namespace hideout
