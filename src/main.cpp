/*
 * Starts the game through RunGame, whose result becomes the exit code.
 */
#include "platform/runner/Runner.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    return hideout::RunGame(argc, argv, hideout::RegisterGameScenes, hideout::ShippedServicesFile);
}
