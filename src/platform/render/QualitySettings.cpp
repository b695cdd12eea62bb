#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

namespace hideout {

// Defined here with its reset: every new engine starts at the lowest level.
int QualitySettings::level_ = 0;

namespace {

const bool registered = StaticReset::Register([] { QualitySettings::SetQualityLevel(0); });

} // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
    // Built on first use and then shared, so returned references stay valid. The order is the
    // meaning of a stored index.
    static const std::vector<QualityLevel> table = {
        // Low draws no multisampled image; the edges are smoothed on the way to the screen.
        {"Low", 0.75f, 512, 0, false, 30.0f, true},
        {"Medium", 1.0f, 1024, 2, false, 40.0f},
        {"High", 1.0f, 2048, 4, true, 60.0f},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels()) out.push_back(l.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index) {
    // With three levels, -1 becomes 0 and 7 becomes 2.
    const int last = static_cast<int>(levels().size()) - 1;
    const int clamped = std::clamp(index, 0, last);
    if (clamped != index)
        Log::Warning("Quality level " + std::to_string(index) + " does not exist; using " + std::to_string(clamped) + " (" +
                     levels()[static_cast<size_t>(clamped)].name + ")");
    level_ = clamped;
}

} // namespace hideout
