#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hideout::test {

struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs the game binary with these arguments (no shell) and waits for it.
RunResult RunHideout(const std::vector<std::string>& args);
// The same for another program.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args);

// Starts the game binary with these arguments, its output thrown away, and returns at once with
// its process id (-1 when it could not start). KillHideout ends it with SIGKILL and reaps it.
int StartHideout(const std::vector<std::string>& args);
void KillHideout(int pid);

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace, const std::string& ev);
// An advertisement event of a full-screen advertisement (not of a banner, MREC or native view).
bool IsFullScreen(const nlohmann::json& event);
// The events named `ev` of full-screen advertisements ("ad_shown", "ad_closed").
std::vector<nlohmann::json> FullScreenEvents(const std::vector<nlohmann::json>& trace, const std::string& ev);

} // namespace hideout::test
