#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hideout {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A scene light. The renderer lights the scene with the brightest enabled directional light,
// shining along its transform's forward.
class Light final : public Component {
public:
    Light() { receivesFrameSteps_ = false; }

    LightType type = LightType::Directional;
    Color color = Color::white(); // sRGB
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1.0f; // 0: shadows have no effect, 1: full

    Vector3 direction() const;
    // Every enabled light of an active object.
    static const std::vector<Light*>& All();
    // The brightest enabled directional light, or null.
    static Light* MainDirectional();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hideout
