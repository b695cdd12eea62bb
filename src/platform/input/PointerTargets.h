#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/math/Vector2.h"

namespace hideout {

// Finds the screen point (pixels, bottom-left origin) at the centre of a named on-screen target,
// so that a script can tap a widget by its object name. The interface layer installs the finder.
class PointerTargets {
public:
    using Finder = std::function<std::optional<Vector2>(std::string_view name)>;
    static void SetFinder(Finder finder) { finder_() = std::move(finder); }
    static std::optional<Vector2> Find(std::string_view name) { return finder_() ? finder_()(name) : std::nullopt; }

private:
    static Finder& finder_() {
        static Finder f;
        return f;
    }
};

} // namespace hideout
