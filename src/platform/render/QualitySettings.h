#pragma once
#include <string>
#include <vector>

namespace hideout {

// One graphics quality level: what it costs the renderer.
struct QualityLevel {
    std::string name;
    float resolutionScale = 1.0f; // the 3D image is drawn at this fraction of the screen, then scaled up
    int shadowMapSize = 0;        // 0: no shadows
    int msaaSamples = 0;          // 0, 2 or 4
    bool softShadows = false;     // filtered (PCF) edges for lights that ask for soft shadows
    float shadowDistance = 0.0f;  // metres of the view covered by the shadow map
    bool fxaa = false;            // smooth the edges in the pass to the screen: anti-aliasing for a few texture reads a pixel
};

// The engine's graphics quality levels, indexed from 0 (the settings screen stores the index).
class QualitySettings {
public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel() { return level_; }
    // An index outside the levels is clamped to the nearest one, with a warning.
    static void SetQualityLevel(int index);
    static const QualityLevel& current() { return levels()[static_cast<size_t>(level_)]; }

private:
    static int level_;
};

} // namespace hideout
