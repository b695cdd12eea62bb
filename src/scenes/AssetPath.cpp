/*
 * Finds the assets folder and turns relative names into paths below it. AssetRoot tries its
 * candidates in a fixed order and searches again on each call, since nothing is cached. AssetPath
 * first checks the text of the name, then joins it to that root and has the joined path tested for
 * being inside.
 */
#include "scenes/AssetPath.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/FileUtil.h"

namespace hideout {

namespace {

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code form returns false where the other would throw, so a missing or unreadable
    // candidate is passed over.
    return std::filesystem::is_directory(p, ec);
}

} // namespace

std::optional<std::filesystem::path> AssetRoot() {
    if (const char* source = std::getenv("HIDEOUT_SOURCE_DIR"); source && *source) {
        const std::filesystem::path root = std::filesystem::path(source) / "assets";
        if (IsFolder(root)) return root;
    }
    std::error_code ec;
    // Where this link does not exist the call sets ec, and the search goes on with the working
    // directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed (prefix/bin beside prefix/share/hideout), and every build tree, which links
        // share/hideout to the source assets.
        const std::filesystem::path shared = exe.parent_path().parent_path() / "share" / "hideout";
        // Looks for the levels folder inside, so a share/hideout folder without levels does not
        // end the search.
        if (IsFolder(shared / "levels")) return shared;
        std::filesystem::path dir = exe.parent_path();
        for (int up = 0; up <= 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (IsFolder(dir / "assets")) return dir / "assets";
            // The parent of the root folder is the root itself, so going on would test the same
            // folder again.
            if (dir == dir.root_path()) break;
        }
    }
    const std::filesystem::path here = std::filesystem::current_path(ec) / "assets";
    if (!ec && IsFolder(here)) return here;
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetPath(std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
        return std::nullopt;
    const std::filesystem::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    const auto root = AssetRoot();
    if (!root) return std::nullopt;
    const std::filesystem::path full = *root / rel;
    if (!FileUtil::IsInside(*root, full)) return std::nullopt;
    return full;
}

} // namespace hideout
