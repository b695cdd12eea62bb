#pragma once

namespace hideout {

class Engine;
using SceneRegistration = void (*)(Engine&);

// The program: parses the command line, registers the scenes, then runs the game in a window or
// headless until it ends. Returns the process exit code.
int RunGame(int argc, char** argv, SceneRegistration registerScenes);

} // namespace hideout
