#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "scenes/levels/PropKind.h"

namespace hideout {

// A level as read from its file (docs/level-format.md), checked and ready to build.

struct FloorData {
    Vector2 size{30.0f, 30.0f}; // x and z extent, centred on the origin, top at y = 0
    Color color{0.6f, 0.6f, 0.6f, 1.0f};
    float tile = 0.0f; // checker tile size in metres; 0: plain
    Color tileColor{0.55f, 0.55f, 0.55f, 1.0f};
};

struct PropData {
    std::string name; // object name; "<kind><index>" when the file gives none
    PropKind kind = PropKind::Box;
    Vector3 position;               // centre of the prop's footprint, on its base
    float yaw = 0.0f;               // degrees, clockwise seen from above
    Vector3 size{1.0f, 1.0f, 1.0f}; // width (x), height (y), depth (z) before the yaw
    Color color = Color::white();
    Color accent = Color::white(); // second colour (trim, pot, legs...)
    int layer = 0;
};

struct SpawnPointData {
    Vector3 position;
    float yaw = 0.0f;
};

struct LightData {
    Vector3 rotation{50.0f, -30.0f, 0.0f}; // Euler degrees; the light shines along its forward
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = true;
};

struct SeekerData {
    Vector3 spawn;
    std::vector<Vector3> roam;
};

struct LevelData {
    int version = 1;
    std::string name;
    FloorData floor;
    std::vector<PropData> props;
    std::vector<SpawnPointData> spawnPoints;
    LightData light;
    Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
    Color sky{0.45f, 0.65f, 0.9f, 1.0f};
    Color horizon{0.75f, 0.83f, 0.92f, 1.0f}; // from the file, or the sky colour lightened
    std::vector<SeekerData> seekers;
};

} // namespace hideout
