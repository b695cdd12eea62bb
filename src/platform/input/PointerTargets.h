#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

namespace hideout {

// Finds the screen point (pixels, bottom-left origin) at the centre of a named on-screen target,
// so that a script can tap a widget by its object name. Each engine has its own finder, which the
// interface layer of that engine installs.
class PointerTargets final : public EngineService {
public:
    using Finder = std::function<std::optional<Vector2>(std::string_view name)>;
    explicit PointerTargets(Engine&) {}

    void SetFinder(Finder finder) { finder_ = std::move(finder); }
    // In the current engine; nothing without an engine or a finder.
    static std::optional<Vector2> Find(std::string_view name) {
        Engine* engine = Engine::TryCurrent();
        PointerTargets* targets = engine ? engine->FindService<PointerTargets>() : nullptr;
        return targets && targets->finder_ ? targets->finder_(name) : std::nullopt;
    }

private:
    Finder finder_;
};

} // namespace hideout
