#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hideout {

// Turns the trace of a run into a short account a person reads: one sentence for each thing that
// happened to the player (scenes, the match's start, modes and poses, seekers that came after the
// player, the end), with the run time. Everything else in the trace is left out.
class MatchAccount {
public:
    // The sentence for one trace line ("  22.0 s  ..."), or nothing when it is not told.
    std::optional<std::string> Line(const nlohmann::json& event);

private:
    std::optional<std::string> Sentence(const std::string& ev, const nlohmann::json& e);

    std::string scene_;
};

} // namespace hideout
