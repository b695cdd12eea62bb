#pragma once
#include <filesystem>
#include <optional>

namespace hideout {

// The persistent data folder: the override (--data-dir), else $XDG_DATA_HOME/hideout, else
// $HOME/.local/share/hideout, else ./hideout-data. Created on first use.
class DataFolder {
public:
    static std::filesystem::path Path();
    static void SetOverride(std::optional<std::filesystem::path> folder);
    static void ResetForTests();
};

} // namespace hideout
