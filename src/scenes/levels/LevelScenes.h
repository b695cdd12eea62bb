#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

class Engine;
class GameObject;

// Level names: the stems of the files assets/levels/<Name>.json whose names are letters, digits,
// '_' or '-' (at most 64), sorted by name.
std::vector<std::string> LevelNames();

// Loads and checks assets/levels/<name>.json and builds it. On any problem logs the error, gives it
// in `error` if asked ("assets/levels/<name>.json: <field>: <problem>") and builds nothing (null).
GameObject* BuildLevelScene(std::string_view name, std::string* error = nullptr);

// Registers one scene per level file, sorted by name. A level file refused when its scene loads
// fails the scene build (Engine::FailSceneBuild) with the loader's message. Names already taken by a scene are skipped
// with a warning. Returns how many were registered.
int RegisterLevelScenes(Engine& engine);

} // namespace hideout
