#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace hideout {

// The game's assets folder: $HIDEOUT_SOURCE_DIR/assets, else ../share/hideout from the executable's
// folder (an installed program, or a build tree, which links it to the sources), else the nearest
// "assets" folder beside the executable or one of its parent folders (up to four levels), else
// ./assets. Null when none exists.
std::optional<std::filesystem::path> AssetRoot();

// A file or folder inside the assets folder, from a relative path with '/' separators. Absolute
// paths, ".." steps and anything resolving outside the folder are refused (null).
std::optional<std::filesystem::path> AssetPath(std::string_view relative);

} // namespace hideout
