/*
 * Passes application queries to the current engine or data folder; with no engine, Quit does
 * nothing and focus reads as true.
 */
#include "platform/core/Application.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"

namespace hideout {

void Application::Quit() {
    if (Engine* e = Engine::TryCurrent()) e->RequestQuit();
}

bool Application::isFocused() {
    Engine* e = Engine::TryCurrent();
    return !e || e->applicationFocused();
}

std::string Application::persistentDataPath() { return DataFolder::Path().string(); }

} // namespace hideout
