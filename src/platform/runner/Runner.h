#pragma once
#include <filesystem>
#include <optional>

namespace hideout {

class Engine;
using SceneRegistration = void (*)(Engine&);
// Where the build's service settings lie (the game's assets); null or nullopt: none shipped.
using ServicesFileLocator = std::optional<std::filesystem::path> (*)();

// The program: parses the command line, reads the service settings (the shipped file, then
// --services or $HIDEOUT_SERVICES over it), registers the scenes, then runs the game in a window or
// headless until it ends. Returns the process exit code (2 for bad options or settings).
int RunGame(int argc, char** argv, SceneRegistration registerScenes, ServicesFileLocator shippedServices = nullptr);

} // namespace hideout
