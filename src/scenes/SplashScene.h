#pragma once

namespace hideout {

// Builds the splash scene (build index 0): the long-lived objects of the run.
void BuildSplashScene();

} // namespace hideout
