#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "scenes/levels/LevelData.h"

namespace hideout {

struct LevelLoadResult {
    std::optional<LevelData> level;
    // "<source>: <field path>: <problem>" when refused; empty on success.
    std::string error;
    bool ok() const { return level.has_value(); }
};

// Reads level files (docs/level-format.md). Every member is checked; a file with any problem is
// refused as a whole with the first problem found.
class LevelLoader {
public:
    static constexpr int kVersion = 1;
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMinSpawnPoints = 4;

    // `source` names the text in errors (normally the file's path).
    static LevelLoadResult Parse(std::string_view json, std::string_view source);
    // `displayName` names the file in errors; the path itself when empty.
    static LevelLoadResult LoadFile(const std::filesystem::path& file, std::string_view displayName = {});
};

} // namespace hideout
