// Level files as the game reads them: checked by the loader and, when accepted, every prop and the
// floor built as the level scene would build them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/PropFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelLoadResult loaded = LevelLoader::Parse(text, "fuzz.json");
    if (!loaded.ok()) return 0;
    const LevelData& level = *loaded.level;
    PropFactory::Floor(level.floor);
    for (const PropData& prop : level.props) PropFactory::Build(prop);
    return 0;
}
